// Previous / next for a paged answer ({total, offset, limit}), and where in the list it is.

import {h} from './dom.js';
import {t} from './texts.js';

export function pager(answer, goTo) {
    const {total, offset, limit} = answer;
    if (total <= limit && offset === 0) return null;
    const last = Math.max(0, Math.ceil(total / limit) - 1);
    const page = Math.floor(offset / limit);
    return h('nav', {class: 'pager', 'aria-label': t('pager.label')},
        h('button', {type: 'button', disabled: page === 0,
            onclick: () => goTo(Math.max(0, offset - limit))}, t('pager.previous')),
        h('span', {}, t('pager.where', page + 1, last + 1)),
        h('button', {type: 'button', disabled: page >= last,
            onclick: () => goTo(offset + limit)}, t('pager.next')));
}
