// A panel's journal archive: a date filter (the panel's own clock), "alarms only", paged, and the
// same selection as a CSV file.

import {api, query} from './api.js';
import {h, field, table, put} from './dom.js';
import {t} from './texts.js';
import {pager} from './pager.js';

const kPageSize = 50;
const kDate = /^\d{4}-\d{2}-\d{2}$/;

export async function render(section, p, {params}) {
    const from = kDate.test(params.get('from') || '') ? params.get('from') : '';
    const to = kDate.test(params.get('to') || '') ? params.get('to') : '';
    const alarms = params.get('alarms') === '1' ? 1 : '';
    const offset = Math.max(0, Number.parseInt(params.get('offset') || '0', 10) || 0);
    const filter = {from, to, alarms};
    const answer = await api('GET',
        `panels/${p.id}/journal${query({...filter, offset, limit: kPageSize})}`);
    const base = `#/panel/${p.id}/journal`;

    const fromInput = h('input', {type: 'date', name: 'from', value: from});
    const toInput = h('input', {type: 'date', name: 'to', value: to});
    const alarmsBox = h('input', {type: 'checkbox', name: 'alarms', id: 'alarms-only',
        checked: Boolean(alarms)});
    const form = h('form', {class: 'inline', 'aria-label': t('journal.filter'),
        onsubmit: (event) => {
            event.preventDefault();
            window.location.hash = `${base}${query({from: fromInput.value, to: toInput.value,
                alarms: alarmsBox.checked ? 1 : ''})}`;
        }},
    field(t('journal.from'), fromInput),
    field(t('journal.to'), toInput),
    h('div', {class: 'check'}, alarmsBox, h('label', {for: 'alarms-only'}, t('journal.alarms'))),
    h('button', {type: 'submit'}, t('journal.show')));

    const csv = h('a', {class: 'button-link', download: `journal-${p.id}.csv`,
        href: `/api/v1/panels/${p.id}/journal${query({...filter, format: 'csv'})}`},
    t('journal.csv'));

    const rows = answer.events.map((e) => [
        e.occurredAt || e.dateTime,
        e.alarm ? h('span', {class: 'mark alarm'}, t('journal.alarm')) : '',
        e.code,
        e.event,
        e.group,
        e.zone,
        e.object,
    ]);
    put(section, h('section', {'aria-labelledby': 'journal-heading'},
        h('h2', {id: 'journal-heading'}, t('tab.journal')),
        form,
        h('p', {}, csv),
        table(t('journal.caption', answer.total),
            [t('journal.time'), t('journal.kind'), t('journal.code'), t('journal.event'),
                t('journal.group'), t('journal.zone'), t('panel.object')],
            rows, {rowHeader: true, empty: t('journal.none')}),
        pager(answer, (o) => { window.location.hash = `${base}${query({...filter, offset: o})}`; })));
}
