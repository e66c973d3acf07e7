// The audit trail (an administrator's page): every login and every change, who, when, from
// where and what, newest first.

import {api, query} from './api.js';
import {table, pageHeading, put} from './dom.js';
import {t, tOr} from './texts.js';
import {when} from './format.js';
import {pager} from './pager.js';

const kPageSize = 50;

export async function render(view, {params}) {
    const offset = Math.max(0, Number.parseInt(params.get('offset') || '0', 10) || 0);
    const answer = await api('GET', `audit${query({offset, limit: kPageSize})}`);
    const rows = answer.audit.map((a) => [
        when(a.at), a.user || '—', a.address || '—', tOr(`audit.${a.action}`, a.action),
        a.target || '—', a.detail || '',
    ]);
    put(view, pageHeading(t('audit.title')),
        table(t('audit.caption', answer.total),
            [t('audit.at'), t('audit.user'), t('audit.address'), t('audit.action'),
                t('audit.target'), t('audit.detail')],
            rows, {rowHeader: true, empty: t('audit.none')}),
        pager(answer, (o) => { window.location.hash = `#/audit${query({offset: o})}`; }));
}
