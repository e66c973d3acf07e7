// The JSON API under /api/v1/: the session cookie goes along by itself (same origin, HttpOnly);
// every change carries the CSRF token the login or /api/v1/me gave. Every request has a bound.

const kTimeoutMs = 20000;
let csrfToken = '';

export function setCsrf(token) {
    csrfToken = token || '';
}

export class ApiError extends Error {
    constructor(status, code, message) {
        super(message || code || String(status));
        this.status = status;
        this.code = code || '';
    }
}

// method, path under /api/v1/, body: an object (sent as JSON), FormData, or nothing.
export async function api(method, path, body) {
    const headers = {Accept: 'application/json'};
    if (method !== 'GET' && method !== 'HEAD') headers['X-CSRF-Token'] = csrfToken;
    let payload;
    if (body instanceof FormData || body instanceof Blob) {
        payload = body;
    } else if (body !== undefined) {
        headers['Content-Type'] = 'application/json';
        payload = JSON.stringify(body);
    }
    const abort = new AbortController();
    const timer = window.setTimeout(() => abort.abort(), kTimeoutMs);
    let response;
    try {
        response = await fetch(`/api/v1/${path}`, {
            method, headers, body: payload, credentials: 'same-origin', signal: abort.signal,
            cache: 'no-store',
        });
    } catch (e) {
        throw new ApiError(0, abort.signal.aborted ? 'timeout' : 'network', '');
    } finally {
        window.clearTimeout(timer);
    }
    const type = response.headers.get('Content-Type') || '';
    const data = type.includes('json') ? await response.json().catch(() => null) : null;
    if (!response.ok) {
        const error = new ApiError(response.status, data && data.error, data && data.message);
        if (response.status === 401 && path !== 'login') {
            window.dispatchEvent(new CustomEvent('console-signed-out'));
        }
        throw error;
    }
    return data;
}

// A query string from the set values of an object.
export function query(params) {
    const q = new URLSearchParams();
    for (const [key, value] of Object.entries(params)) {
        if (value !== undefined && value !== null && value !== '' && value !== false) {
            q.set(key, String(value));
        }
    }
    const text = q.toString();
    return text ? `?${text}` : '';
}
