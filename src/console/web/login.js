// Signing in: a name and a password, sent once to POST /api/v1/login.

import {api, ApiError} from './api.js';
import {h, field, pageHeading, put} from './dom.js';
import {t} from './texts.js';

export async function render(view, {signedIn}) {
    const user = h('input', {type: 'text', name: 'user', autocomplete: 'username', required: true,
        autocapitalize: 'off', spellcheck: 'false'});
    const password = h('input', {type: 'password', name: 'password', required: true,
        autocomplete: 'current-password'});
    const problem = h('p', {class: 'error', role: 'alert', id: 'login-problem'});
    const submit = h('button', {type: 'submit'}, t('login.submit'));
    const form = h('form', {class: 'login', 'aria-labelledby': 'page-heading', onsubmit: async (event) => {
        event.preventDefault();
        problem.textContent = '';
        submit.disabled = true;
        try {
            const me = await api('POST', 'login', {user: user.value, password: password.value});
            password.value = '';
            await signedIn(me);
        } catch (e) {
            password.value = '';
            problem.textContent = loginProblem(e);
            password.focus();
        } finally {
            submit.disabled = false;
        }
    }},
    field(t('login.user'), user),
    field(t('login.password'), password),
    problem,
    submit);
    put(view, pageHeading(t('login.title')), form);
}

function loginProblem(e) {
    if (e instanceof ApiError) {
        if (e.status === 429 || e.code === 'locked') return t('login.locked');
        if (e.status === 401 || e.status === 403) return t('login.wrong');
        if (e.status === 0) return t(`error.${e.code}`);
    }
    return t('error.status', e.status || '');
}
