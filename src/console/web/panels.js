// The panels: a search by object number, IMEI, name or address, paged, each row with its last
// call-in, an overdue mark and the last operation's outcome.

import {api, query} from './api.js';
import {h, field, table, pageHeading, put} from './dom.js';
import {pager} from './pager.js';
import {t} from './texts.js';
import {when, state, operation} from './format.js';

const kPageSize = 25;

export async function render(view, {params}) {
    const search = params.get('search') || '';
    const overdue = params.get('overdue') === '1';
    const offset = Math.max(0, Number.parseInt(params.get('offset') || '0', 10) || 0);
    const answer = await api('GET', `panels${query({search, overdue: overdue ? 1 : '',
        offset, limit: kPageSize})}`);

    const input = h('input', {type: 'search', name: 'search', value: search, maxlength: 100});
    const overdueBox = h('input', {type: 'checkbox', name: 'overdue', id: 'overdue-only',
        checked: overdue});
    const form = h('form', {role: 'search', class: 'search', 'aria-label': t('panels.search'),
        onsubmit: (event) => {
            event.preventDefault();
            navigate({search: input.value.trim(), overdue: overdueBox.checked ? 1 : ''});
        }},
    field(t('panels.search'), input, t('panels.searchHint')),
    h('div', {class: 'check'}, overdueBox,
        h('label', {for: 'overdue-only'}, t('panels.overdueOnly'))),
    h('button', {type: 'submit'}, t('panels.find')));

    const rows = answer.panels.map((p) => [
        h('a', {href: `#/panel/${p.id}`}, p.object || p.imei || p.key),
        p.imei || p.mac || '',
        p.name,
        p.address,
        when(p.lastCallIn),
        p.overdue ? h('span', {class: 'mark overdue'}, t('panels.overdue')) :
            h('span', {class: 'mark'}, t('panels.onTime')),
        p.lastOperation ? `${operation(p.lastOperation.operation)}: ${
            state(p.lastOperation.outcome)}` : '—',
    ]);
    put(view, 
        pageHeading(t('panels.title')),
        form,
        table(t('panels.caption', answer.total),
            [t('panel.object'), t('panel.imei'), t('panel.name'), t('panel.address'),
                t('panels.lastCallIn'), t('panels.overdueColumn'), t('panels.lastOutcome')],
            rows, {rowHeader: true, empty: t('panels.none')}),
        pager(answer, (o) => navigate({search, overdue: overdue ? 1 : '', offset: o})));
}

function navigate(params) {
    window.location.hash = `#/panels${query(params)}`;
}
