// Times, intervals and states as a person reads them, in the console's language.

import {ApiError} from './api.js';
import {t, tOr, has, language} from './texts.js';

function locale() {
    return language() === 'en' ? 'en-GB' : 'uk-UA';
}

// An ISO 8601 time from the API, in this computer's time zone; a dash for none.
export function when(iso) {
    if (!iso) return '—';
    const date = new Date(iso);
    if (Number.isNaN(date.getTime())) return String(iso);
    return new Intl.DateTimeFormat(locale(), {year: 'numeric', month: '2-digit', day: '2-digit',
        hour: '2-digit', minute: '2-digit', second: '2-digit'}).format(date);
}

// Seconds as the largest whole unit that fits (86400 -> "1 d"); a dash for none.
export function interval(seconds) {
    if (!seconds) return '—';
    const units = [[86400, 'unit.day'], [3600, 'unit.hour'], [60, 'unit.minute']];
    for (const [size, key] of units) {
        if (seconds % size === 0) return t(key, seconds / size);
    }
    return t('unit.second', seconds);
}

// A job's or an operation's state word in the console's language (an unknown one as it came).
export function state(word) {
    if (!word) return '—';
    return tOr(`state.${word}`, word);
}

export function kind(word) {
    return tOr(`kind.${word}`, word);
}

export function operation(word) {
    return tOr(`operation.${word}`, word || '—');
}

// The text for a failed request: the server's own message when it gave one.
export function errorText(e) {
    if (e instanceof ApiError) {
        if (e.status === 0) return t(`error.${e.code}`);
        if (e.code && has(`error.${e.code}`)) return t(`error.${e.code}`);
        return e.message || t('error.status', e.status);
    }
    return String(e && e.message ? e.message : e);
}

