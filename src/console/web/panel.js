// A panel's page: its facts and editable details, then one tab each for its snapshots (with
// the difference of two and the sheet), its journal, its jobs and its activity.

import {api} from './api.js';
import {h, field, pageHeading, announce, put} from './dom.js';
import {t} from './texts.js';
import {groupList} from './users.js';
import {when, interval, operation, state, errorText} from './format.js';
import * as snapshots from './snapshots.js';
import * as journal from './journal.js';
import * as jobs from './jobs.js';
import * as activity from './activity.js';

const tabs = [
    ['', 'tab.details', details],
    ['snapshots', 'tab.snapshots', snapshots.render],
    ['journal', 'tab.journal', journal.render],
    ['jobs', 'tab.jobs', jobs.renderPanel],
    ['activity', 'tab.activity', activity.render],
];

export async function render(view, context) {
    const id = context.match[1];
    const tab = context.match[2] || '';
    const entry = tabs.find(([name]) => name === tab);
    if (!entry) {
        put(view, pageHeading(t('notFound')));
        return;
    }
    const p = await api('GET', `panels/${id}`);
    const title = panelTitle(p);
    put(view, 
        h('p', {class: 'crumbs'}, h('a', {href: '#/panels'}, t('panels.title'))),
        pageHeading(`${title} — ${t(entry[1])}`),
        h('nav', {class: 'tabs', 'aria-label': t('tab.label')}, h('ul', {}, tabs.map(
            ([name, key]) => h('li', {}, h('a', {
                href: `#/panel/${id}${name ? `/${name}` : ''}`,
                'aria-current': name === tab ? 'page' : null,
            }, t(key)))))));
    const section = h('div', {class: 'tab-body'});
    put(view, section);
    await entry[2](section, p, context);
}

export function panelTitle(p) {
    const number = p.object ? t('panel.objectShort', p.object) : (p.imei || p.key);
    return p.name ? `${p.name} (${number})` : number;
}

const kUnits = [[86400, 'unit.days'], [3600, 'unit.hours'], [60, 'unit.minutes']];

async function details(section, p, {session}) {
    const facts = [
        ['panel.key', p.key], ['panel.imei', p.imei || '—'], ['panel.mac', p.mac || '—'],
        ['panel.object', p.object || '—'], ['panel.deviceCode', p.deviceCode || '—'],
        ['panel.versions', p.versions || '—'], ['panel.firstSeen', when(p.firstSeen)],
        ['panel.lastCallIn', when(p.lastCallIn)],
        ['panel.expectedInterval', interval(p.expectedInterval)],
        ['panel.overdue', p.overdue ? t('panels.overdue') : t('panels.onTime')],
        ['panel.lastOperation', p.lastOperation ? `${operation(p.lastOperation.operation)}: ${
            state(p.lastOperation.outcome)} (${when(p.lastOperation.at)})` : '—'],
        ['panel.snapshots', String(p.snapshots)], ['panel.events', String(p.events)],
        ['panel.groups', p.groups && p.groups.length ? p.groups.join(', ') : '—'],
    ];
    put(section, h('section', {'aria-labelledby': 'facts-heading'},
        h('h2', {id: 'facts-heading'}, t('panel.facts')),
        h('dl', {class: 'facts'}, facts.map(([key, value]) =>
            [h('dt', {}, t(key)), h('dd', {}, value)]))));
    put(section, editForm(p, session.role === 'administrator'));
}

// Name, address, note and the expected call-in interval (a number and its unit).
function editForm(p, mayGroup) {
    const name = h('input', {type: 'text', name: 'name', value: p.name || '', maxlength: 200});
    const address = h('input', {type: 'text', name: 'address', value: p.address || '',
        maxlength: 200});
    const note = h('textarea', {name: 'note', rows: 4, maxlength: 2000});
    note.value = p.note || '';
    const [size, unitKey] = kUnits.find(([s]) => p.expectedInterval % s === 0) || kUnits[2];
    const amount = h('input', {type: 'number', name: 'interval', min: 0, step: 1,
        value: p.expectedInterval ? p.expectedInterval / size : 0});
    const unit = h('select', {name: 'unit'}, kUnits.map(([s, key]) =>
        h('option', {value: s, selected: key === unitKey}, t(key))));
    const groups = mayGroup ? h('input', {type: 'text', name: 'groups',
        value: (p.groups || []).join(', ')}) : null;
    const save = h('button', {type: 'submit'}, t('panel.save'));
    const heading = h('h2', {id: 'edit-heading'}, t('panel.edit'));
    if (!p.mayChange) {
        return h('section', {'aria-labelledby': 'edit-heading'}, heading,
            h('p', {class: 'note'}, t('panel.viewOnly')),
            h('dl', {class: 'facts'},
                h('dt', {}, t('panel.name')), h('dd', {}, p.name || '—'),
                h('dt', {}, t('panel.address')), h('dd', {}, p.address || '—'),
                h('dt', {}, t('panel.note')), h('dd', {class: 'multiline'}, p.note || '—')));
    }
    return h('section', {'aria-labelledby': 'edit-heading'}, heading,
        h('form', {class: 'edit', onsubmit: async (event) => {
            event.preventDefault();
            save.disabled = true;
            try {
                const change = {
                    name: name.value, address: address.value, note: note.value,
                    expectedInterval: Math.round(Number(amount.value) || 0) * Number(unit.value),
                };
                if (groups) change.groups = groupList(groups.value);
                await api('PATCH', `panels/${p.id}`, change);
                announce(t('panel.saved'), 'ok');
            } catch (e) {
                announce(errorText(e), 'error');
            } finally {
                save.disabled = false;
            }
        }},
        field(t('panel.name'), name),
        field(t('panel.address'), address),
        field(t('panel.note'), note),
        h('fieldset', {class: 'interval'}, h('legend', {}, t('panel.expectedInterval')),
            field(t('panel.intervalAmount'), amount, t('panel.intervalHint')),
            field(t('panel.intervalUnit'), unit)),
        groups ? field(t('panel.groups'), groups, t('user.groupsHint')) : null,
        save));
}
