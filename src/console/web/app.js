// The console's frame: who is signed in, the language, the navigation and the routes
// (#/panels, #/panel/ID/TAB, #/jobs, #/users, #/login). Each page draws itself into <main>.

import {api, setCsrf, ApiError} from './api.js';
import {errorText} from './format.js';
import {h, announce, fill, markScrollable} from './dom.js';
import {t, setLanguage, language, applyStaticTexts} from './texts.js';
import * as login from './login.js';
import * as panels from './panels.js';
import * as panel from './panel.js';
import * as jobs from './jobs.js';
import * as users from './users.js';
import * as audit from './audit.js';

const session = {user: '', role: ''};

const routes = [
    {pattern: /^login$/, page: login, open: true},
    {pattern: /^(?:panels)?$/, page: panels},
    {pattern: /^panel\/(\d+)(?:\/([a-z]+))?$/, page: panel},
    {pattern: /^jobs$/, page: jobs},
    {pattern: /^users$/, page: users},
    {pattern: /^audit$/, page: audit},
];

// "#/panel/3/journal?from=..." -> {path: 'panel/3/journal', params: URLSearchParams}
function currentRoute() {
    const hash = window.location.hash.replace(/^#\/?/, '');
    const [path, search] = hash.split('?');
    let decoded = '';
    try {
        decoded = decodeURIComponent(path || '');
    } catch (e) {
        decoded = '\u0000';  // a malformed address: no route matches it
    }
    return {path: decoded, params: new URLSearchParams(search || '')};
}

export function go(path) {
    if (window.location.hash === `#/${path}`) render();
    else window.location.hash = `#/${path}`;
}

function drawNav() {
    const nav = document.getElementById('nav');
    const signedIn = Boolean(session.user);
    nav.hidden = !signedIn;
    document.getElementById('logout').hidden = !signedIn;
    document.getElementById('who').textContent =
        signedIn ? `${session.user} (${t(`role.${session.role}`)})` : '';
    nav.setAttribute('aria-label', t('nav.label'));
    const {path} = currentRoute();
    const items = [['panels', t('nav.panels')], ['jobs', t('nav.jobs')]];
    if (session.role === 'administrator') {
        items.push(['users', t('nav.users')], ['audit', t('nav.audit')]);
    }
    fill(nav, h('ul', {}, items.map(([target, label]) => {
        const here = path === target || (target === 'panels' && (path === '' ||
            path.startsWith('panel/')));
        return h('li', {}, h('a', {href: `#/${target}`, 'aria-current': here ? 'page' : null},
            label));
    })));
}

let renderCount = 0;
async function render() {
    const mine = ++renderCount;
    const {path, params} = currentRoute();
    const route = routes.find((r) => r.pattern.test(path));
    const main = document.getElementById('main');
    main.setAttribute('aria-busy', 'true');
    drawNav();
    if (!route) {
        fill(main, h('h1', {tabindex: '-1', id: 'page-heading'}, t('notFound')));
        document.title = `${t('notFound')} — QUORIN`;
        shown(main);
        focusHeading();
        return;
    }
    if (!route.open && !session.user) {
        go('login');
        return;
    }
    if (route.open && session.user) {
        go('panels');
        return;
    }
    const match = path.match(route.pattern);
    const view = h('div', {class: 'page'});
    try {
        await route.page.render(view, {match, params, session, go, signedIn});
    } catch (e) {
        if (mine !== renderCount) return;
        if (e instanceof ApiError && e.status === 401) return;
        fill(view, h('h1', {tabindex: '-1', id: 'page-heading'}, t('error.title')),
            h('p', {class: 'error', role: 'alert'}, errorText(e)));
    }
    // A later navigation won the race: its page is the one to show.
    if (mine !== renderCount) return;
    fill(main, view);
    const heading = view.querySelector('h1');
    document.title = `${heading ? heading.textContent : ''} — QUORIN`;
    shown(main);
    focusHeading();
}

// The page is complete: data-shown holds the address and data-language the language it was
// drawn for.
function shown(main) {
    markScrollable(main);
    main.setAttribute('aria-busy', 'false');
    main.setAttribute('data-shown', window.location.hash);
    main.setAttribute('data-language', language());
}

function focusHeading() {
    const heading = document.getElementById('page-heading');
    if (heading) heading.focus({preventScroll: false});
}

async function signedIn(me) {
    session.user = me.user;
    session.role = me.role;
    setCsrf(me.csrf);
    if (me.language) changeLanguage(me.language, false);
    announce(t('login.welcome', me.user));
    go('panels');
}

function signedOut() {
    session.user = '';
    session.role = '';
    setCsrf('');
    go('login');
}

function changeLanguage(lang, save) {
    setLanguage(lang);
    document.documentElement.lang = language();
    document.getElementById('language').value = language();
    applyStaticTexts();
    try {
        window.localStorage.setItem('quorin-language', language());
    } catch (e) {
        // Storage refused (private mode): the language lasts for this page only.
    }
    if (save && session.user) {
        api('PUT', 'me/language', {language: language()})
            .catch((e) => announce(errorText(e), 'error'));
    }
}

async function start() {
    let stored = '';
    try {
        stored = window.localStorage.getItem('quorin-language') || '';
    } catch (e) {
        stored = '';
    }
    changeLanguage(stored || 'uk', false);
    document.getElementById('language').addEventListener('change', (event) => {
        changeLanguage(event.target.value, true);
        document.getElementById('status').textContent = '';
        render();
    });
    document.getElementById('logout').addEventListener('click', async () => {
        try {
            await api('POST', 'logout');
        } catch (e) {
            // Signed out either way: the server forgets the session or it was gone already.
        }
        signedOut();
        announce(t('logout.done'));
    });
    document.getElementById('skip').addEventListener('click', (event) => {
        event.preventDefault();
        const heading = document.getElementById('page-heading');
        (heading || document.getElementById('main')).focus();
    });
    window.addEventListener('hashchange', render);
    window.addEventListener('resize', () => markScrollable(document.getElementById('main')));
    window.addEventListener('console-signed-out', () => {
        if (session.user) announce(t('error.unauthorized'), 'error');
        signedOut();
    });
    try {
        const me = await api('GET', 'me');
        session.user = me.user;
        session.role = me.role;
        setCsrf(me.csrf);
        if (me.language) changeLanguage(me.language, false);
    } catch (e) {
        session.user = '';
    }
    render();
}

start();
