// A panel's activity: every operation the book recorded for it, newest first.

import {api, query} from './api.js';
import {h, table, put} from './dom.js';
import {t} from './texts.js';
import {when, operation, state} from './format.js';
import {pager} from './pager.js';

const kPageSize = 50;

export async function render(section, p, {params}) {
    const offset = Math.max(0, Number.parseInt(params.get('offset') || '0', 10) || 0);
    const answer = await api('GET', `panels/${p.id}/activity${query({offset, limit: kPageSize})}`);
    const rows = answer.activity.map((a) => [
        when(a.at), operation(a.operation), state(a.outcome), a.computer || '—', a.user || '—',
        a.detail || '',
    ]);
    put(section, h('section', {'aria-labelledby': 'activity-heading'},
        h('h2', {id: 'activity-heading'}, t('tab.activity')),
        table(t('activity.caption', answer.total),
            [t('activity.at'), t('activity.operation'), t('activity.outcome'),
                t('activity.computer'), t('activity.user'), t('activity.detail')],
            rows, {rowHeader: true, empty: t('activity.none')}),
        pager(answer, (o) => {
            window.location.hash = `#/panel/${p.id}/activity${query({offset: o})}`;
        })));
}
