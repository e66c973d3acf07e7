// A panel's snapshots, the sheet of each as PDF, and the labelled difference of any two
// (page › group box › label, as `quorin diff` gives it). The two chosen stay in the address
// (#/panel/ID/snapshots?a=..&b=..), so a difference can be linked and reloaded.

import {api, query} from './api.js';
import {h, field, table, put} from './dom.js';
import {t, language} from './texts.js';
import {when, operation} from './format.js';
import {pager} from './pager.js';

const kPageSize = 50;

export async function render(section, p, {params}) {
    const offset = Math.max(0, Number.parseInt(params.get('offset') || '0', 10) || 0);
    const list = await api('GET', `panels/${p.id}/snapshots${query({offset, limit: kPageSize})}`);
    const a = params.get('a');
    const b = params.get('b');
    const base = `#/panel/${p.id}/snapshots`;

    const rows = list.snapshots.map((s) => [
        when(s.takenAt),
        operation(s.operation),
        s.computer || '—',
        s.user || '—',
        s.writeStamp || '—',
        h('a', {href: sheetAddress(p.id, s.id), download: `sheet-${p.id}-${s.id}.pdf`,
            'aria-label': t('snapshot.sheetOf', when(s.takenAt))}, t('snapshot.sheet')),
    ]);
    put(section, h('section', {'aria-labelledby': 'snapshots-heading'},
        h('h2', {id: 'snapshots-heading'}, t('tab.snapshots')),
        table(t('snapshot.caption', list.total),
            [t('snapshot.takenAt'), t('snapshot.operation'), t('snapshot.computer'),
                t('snapshot.user'), t('snapshot.writeStamp'), t('snapshot.sheetColumn')],
            rows, {rowHeader: true, empty: t('snapshot.none')}),
        pager(list, (o) => { window.location.hash = `${base}${query({offset: o, a, b})}`; })));

    if (list.snapshots.length < 2 && !(a && b)) return;
    const choice = (name, chosen) => h('select', {name}, list.snapshots.map((s) =>
        h('option', {value: s.id, selected: String(s.id) === chosen},
            `${when(s.takenAt)} · ${operation(s.operation)} · #${s.id}`)));
    const first = choice('a', a || String((list.snapshots[1] || list.snapshots[0]).id));
    const second = choice('b', b || String(list.snapshots[0].id));
    const compare = h('section', {'aria-labelledby': 'diff-heading'},
        h('h2', {id: 'diff-heading'}, t('diff.title')),
        h('form', {class: 'inline', onsubmit: (event) => {
            event.preventDefault();
            window.location.hash = `${base}${query({offset, a: first.value, b: second.value})}`;
        }},
        field(t('diff.first'), first),
        field(t('diff.second'), second),
        h('button', {type: 'submit'}, t('diff.show'))));
    put(section, compare);
    if (a && b) put(compare, await difference(p.id, a, b));
}

function sheetAddress(panel, snapshot) {
    return `/api/v1/panels/${panel}/snapshots/${snapshot}/sheet.pdf${
        query({language: language()})}`;
}

function shownValue(value) {
    return value === null || value === undefined ? '—' : h('span', {class: 'value'}, String(value));
}

async function difference(panel, a, b) {
    const answer = await api('GET', `panels/${panel}/diff${query({a, b, language: language()})}`);
    const rows = answer.differences.map((d) => [
        d.page || '—',
        d.box || d.entity || '—',
        d.label || d.field || '—',
        h('span', {class: `change ${d.change}`}, t(`diff.${d.change}`)),
        shownValue(d.before),
        shownValue(d.after),
    ]);
    return table(t('diff.caption', `#${answer.a}`, `#${answer.b}`, answer.differences.length),
        [t('diff.page'), t('diff.box'), t('diff.label'), t('diff.change'), t('diff.before'),
            t('diff.after')],
        rows, {empty: t('diff.same')});
}
