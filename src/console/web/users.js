// Users (an administrator's page): who may sign in, with which role, language and panel groups;
// a new user; a user's role, groups, language, password or sign-in changed.

import {api} from './api.js';
import {h, field, table, pageHeading, announce, put} from './dom.js';
import {t} from './texts.js';
import {when, errorText} from './format.js';

const kRoles = ['administrator', 'installer', 'viewer'];
const kLanguages = [['uk', 'Українська'], ['en', 'English']];
export const kMinPassword = 10;

// "north, south" -> ["north", "south"]
export function groupList(text) {
    return text.split(/[\s,]+/).map((g) => g.trim()).filter(Boolean);
}

function roleSelect(chosen) {
    return h('select', {name: 'role'}, kRoles.map((r) =>
        h('option', {value: r, selected: r === chosen}, t(`role.${r}`))));
}

function languageSelect(chosen) {
    return h('select', {name: 'language'}, kLanguages.map(([code, name]) =>
        h('option', {value: code, lang: code, selected: code === chosen}, name)));
}

export async function render(view, {session, go, params}) {
    const [{users}, {groups}] = await Promise.all([api('GET', 'users'), api('GET', 'groups')]);
    const rows = users.map((u) => ({attrs: {'data-user': u.name}, cells: [
        u.name, t(`role.${u.role}`), u.language,
        u.groups && u.groups.length ? u.groups.join(', ') : '—',
        u.disabled ? h('span', {class: 'mark overdue'}, t('user.disabled')) :
            h('span', {class: 'mark ok'}, t('user.active')),
        when(u.created), when(u.lastLogin),
        h('a', {href: `#/users?edit=${encodeURIComponent(u.name)}`,
            'aria-label': t('user.changeOne', u.name)}, t('user.change')),
    ]}));
    put(view, pageHeading(t('users.title')),
        table(t('users.caption', users.length),
            [t('user.name'), t('user.role'), t('user.language'), t('user.groups'),
                t('user.state'), t('user.created'), t('user.lastLogin'), t('user.action')],
            rows, {rowHeader: true}));
    const editing = params.get('edit');
    const chosen = users.find((u) => u.name === editing);
    if (chosen) put(view, changeForm(chosen, session, go));
    put(view, addForm(go),
        h('section', {'aria-labelledby': 'groups-heading'},
            h('h2', {id: 'groups-heading'}, t('groups.title')),
            table(t('groups.caption', groups.length), [t('groups.name'), t('groups.panels')],
                groups.map((g) => [g.name, String(g.panels)]),
                {rowHeader: true, empty: t('groups.none')})));
}

function addForm(go) {
    const name = h('input', {type: 'text', name: 'name', required: true, maxlength: 64,
        pattern: '[A-Za-z0-9._\\-]{1,64}', autocomplete: 'off'});
    const role = roleSelect('viewer');
    const language = languageSelect('uk');
    const groups = h('input', {type: 'text', name: 'groups'});
    const password = h('input', {type: 'password', name: 'password', required: true,
        minlength: kMinPassword, autocomplete: 'new-password'});
    return h('section', {'aria-labelledby': 'add-heading'},
        h('h2', {id: 'add-heading'}, t('user.add')),
        h('form', {class: 'edit', onsubmit: async (event) => {
            event.preventDefault();
            try {
                await api('POST', 'users', {name: name.value, role: role.value,
                    language: language.value, groups: groupList(groups.value),
                    password: password.value});
                password.value = '';
                announce(t('user.added', name.value), 'ok');
                go('users');
            } catch (e) {
                announce(errorText(e), 'error');
            }
        }},
        field(t('user.name'), name, t('user.nameHint')),
        field(t('user.role'), role),
        field(t('user.language'), language),
        field(t('user.groups'), groups, t('user.groupsHint')),
        field(t('user.password'), password, t('user.passwordHint', kMinPassword)),
        h('button', {type: 'submit'}, t('user.addSubmit'))));
}

function changeForm(u, session, go) {
    const self = u.name === session.user;
    const role = roleSelect(u.role);
    const language = languageSelect(u.language);
    const groups = h('input', {type: 'text', name: 'groups', value: (u.groups || []).join(', ')});
    const password = h('input', {type: 'password', name: 'password', minlength: kMinPassword,
        autocomplete: 'new-password'});
    const disabled = h('input', {type: 'checkbox', name: 'disabled', id: 'user-disabled',
        checked: Boolean(u.disabled)});
    if (self) {
        // The server refuses an administrator's own demotion or lock-out; say so up front.
        role.disabled = true;
        disabled.disabled = true;
    }
    return h('section', {'aria-labelledby': 'change-heading'},
        h('h2', {id: 'change-heading'}, t('user.changeTitle', u.name)),
        h('form', {class: 'edit', onsubmit: async (event) => {
            event.preventDefault();
            const change = {language: language.value, groups: groupList(groups.value)};
            if (!self) {
                change.role = role.value;
                change.disabled = disabled.checked;
            }
            if (password.value) change.password = password.value;
            try {
                await api('PATCH', `users/${encodeURIComponent(u.name)}`, change);
                password.value = '';
                announce(t('user.changed', u.name), 'ok');
                go('users');
            } catch (e) {
                announce(errorText(e), 'error');
            }
        }},
        field(t('user.role'), role, self ? t('user.selfHint') : ''),
        field(t('user.language'), language),
        field(t('user.groups'), groups, t('user.groupsHint')),
        field(t('user.newPassword'), password, t('user.newPasswordHint', kMinPassword)),
        h('div', {class: 'check'}, disabled,
            h('label', {for: 'user-disabled'}, t('user.disable'))),
        h('button', {type: 'submit'}, t('user.save'))));
}
