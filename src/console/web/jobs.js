// Jobs: a panel's own (with the form that queues one) and the queue across panels by state, with
// the server processes and the sessions they serve. Lists that can move refresh themselves every
// few seconds while shown, and a job that changed state is announced in the status region.

import {api, query} from './api.js';
import {h, field, table, pageHeading, announce, put, fill, markScrollable} from './dom.js';
import {t} from './texts.js';
import {when, state, kind, errorText} from './format.js';
import {pager} from './pager.js';

const kPageSize = 50;
const kRefreshMs = 2000;
const kStates = ['queued', 'running', 'done', 'failed', 'cancelled'];
const kKinds = ['read', 'journal', 'clock', 'write-snapshot', 'write-file'];

// Keeps holder's list fresh: load() again every kRefreshMs while holder is on the page (and at
// once when the returned function is called, after a queue or a cancel), draw(answer) when the
// answer changed, a job whose state changed announced. The control that had the focus keeps it
// across the redraw (found again by its data-key), so a keyboard user is not thrown back to the
// top of the page.
function keepFresh(holder, load, draw, first) {
    let last = JSON.stringify(first);
    const refresh = async () => {
        const answer = await load();
        const text = JSON.stringify(answer);
        if (text === last) return;
        announceChanges(JSON.parse(last), answer);
        last = text;
        const focused = holder.contains(document.activeElement) ?
            document.activeElement.getAttribute('data-key') : null;
        draw(answer);
        const again = focused && holder.querySelector(`[data-key="${focused}"]`);
        if (again) again.focus();
    };
    const tick = async () => {
        if (!holder.isConnected) return;
        try {
            await refresh();
        } catch (e) {
            // A missed refresh is tried again at the next tick; a lost session leaves the page.
        }
        window.setTimeout(tick, kRefreshMs);
    };
    window.setTimeout(tick, kRefreshMs);
    return refresh;
}

function announceChanges(before, after) {
    if (!before || !before.jobs || !after.jobs) return;
    const old = new Map(before.jobs.map((j) => [j.id, j.state]));
    const changed = after.jobs.filter((j) => old.has(j.id) && old.get(j.id) !== j.state);
    if (changed.length > 0) {
        announce(changed.map((j) => t('job.changed', j.id, kind(j.kind), state(j.state)))
            .join(' '));
    }
}

function jobsTable(answer, {withPanel, mayCancel, caption, onCancelled}) {
    const headers = [t('job.id')];
    if (withPanel) headers.push(t('job.panel'));
    // Across panels the panel's column takes the place of the start time.
    headers.push(t('job.kind'), t('job.state'), t('job.queuedBy'), t('job.queuedAt'));
    if (!withPanel) headers.push(t('job.startedAt'));
    headers.push(t('job.finishedAt'), t('job.attempts'), t('job.outcome'), t('job.action'));
    const rows = answer.jobs.map((j) => {
        const cells = [`#${j.id}`];
        if (withPanel) {
            cells.push(h('a', {href: `#/panel/${j.panel}/jobs`, 'data-key': `panel-${j.id}`},
                j.panelKey));
        }
        cells.push(kind(j.kind),
            h('span', {class: `state ${j.state}`, 'data-state': j.state}, state(j.state)),
            j.queuedBy, when(j.queuedAt));
        if (!withPanel) cells.push(when(j.startedAt));
        cells.push(when(j.finishedAt), `${j.attempts}/${j.maxAttempts}`,
            h('span', {class: 'value'},
                [j.outcome && state(j.outcome), j.detail].filter(Boolean).join(': ') || '—'),
            j.state === 'queued' && mayCancel(j) ? h('button', {type: 'button', class: 'cancel',
                'data-key': `cancel-${j.id}`,
                'aria-label': t('job.cancelOne', j.id, kind(j.kind)),
                onclick: async (event) => {
                    event.target.disabled = true;
                    try {
                        await api('DELETE', `jobs/${j.id}`);
                        await onCancelled();
                    } catch (e) {
                        event.target.disabled = false;
                        announce(errorText(e), 'error');
                    }
                }}, t('job.cancel')) : '');
        return {cells, attrs: {'data-job': j.id}};
    });
    return table(caption(answer.total), headers, rows,
        {rowHeader: true, empty: t('job.none')});
}

// The panel's jobs tab.
export async function renderPanel(section, p, {params}) {
    const offset = Math.max(0, Number.parseInt(params.get('offset') || '0', 10) || 0);
    const load = () => api('GET', `panels/${p.id}/jobs${query({offset, limit: kPageSize})}`);
    const holder = h('div', {});
    let refresh = null;
    const draw = (answer) => {
        fill(holder,
            jobsTable(answer, {withPanel: false, mayCancel: () => p.mayChange,
                caption: (n) => t('job.panelCaption', n), onCancelled: () => refresh()}),
            pager(answer, (o) => {
                window.location.hash = `#/panel/${p.id}/jobs${query({offset: o})}`;
            }));
        markScrollable(holder);
    };
    const first = await load();
    draw(first);
    refresh = keepFresh(holder, load, draw, first);
    put(section, h('section', {'aria-labelledby': 'queue-heading'},
        h('h2', {id: 'queue-heading'}, t('job.queueTitle')),
        p.mayChange ? await queueForm(p, refresh) : h('p', {class: 'note'}, t('job.viewOnly'))),
    h('section', {'aria-labelledby': 'jobs-heading'},
        h('h2', {id: 'jobs-heading'}, t('tab.jobs')), holder));
}

// Read, journal, clock, write one of its snapshots or an uploaded .zor file.
async function queueForm(p, reload) {
    const snapshots = await api('GET', `panels/${p.id}/snapshots${query({limit: 100})}`);
    const kindSelect = h('select', {name: 'kind'}, kKinds.map((k) =>
        h('option', {value: k}, t(`queue.${k}`))));
    const snapshot = h('select', {name: 'snapshot'}, snapshots.snapshots.map((s) =>
        h('option', {value: s.id}, `${when(s.takenAt)} · #${s.id}`)));
    const file = h('input', {type: 'file', name: 'zor', accept: '.zor'});
    const window_ = h('input', {type: 'text', name: 'window', placeholder: '22:00-06:00',
        pattern: '[0-2][0-9]:[0-5][0-9]-[0-2][0-9]:[0-5][0-9]', inputmode: 'numeric'});
    const snapshotField = field(t('queue.snapshot'), snapshot);
    const fileField = field(t('queue.file'), file);
    const show = () => {
        snapshotField.hidden = kindSelect.value !== 'write-snapshot';
        fileField.hidden = kindSelect.value !== 'write-file';
    };
    kindSelect.addEventListener('change', show);
    show();
    const submit = h('button', {type: 'submit'}, t('queue.submit'));
    return h('form', {class: 'inline queue', onsubmit: async (event) => {
        event.preventDefault();
        submit.disabled = true;
        try {
            const body = {kind: kindSelect.value.startsWith('write') ? 'write' : kindSelect.value};
            if (kindSelect.value === 'write-snapshot') body.snapshot = Number(snapshot.value);
            if (kindSelect.value === 'write-file') {
                if (!file.files.length) {
                    announce(t('queue.noFile'), 'error');
                    file.focus();
                    return;
                }
                body.zor = await base64(file.files[0]);
            }
            if (window_.value.trim()) body.window = window_.value.trim();
            const job = await api('POST', `panels/${p.id}/jobs`, body);
            announce(t('queue.done', job.id, kind(job.kind)), 'ok');
            await reload();
        } catch (e) {
            announce(errorText(e), 'error');
        } finally {
            submit.disabled = false;
        }
    }},
    field(t('queue.kind'), kindSelect), snapshotField, fileField,
    field(t('queue.window'), window_, t('queue.windowHint')), submit);
}

async function base64(fileObject) {
    const bytes = new Uint8Array(await fileObject.arrayBuffer());
    let binary = '';
    const chunk = 0x8000;
    for (let i = 0; i < bytes.length; i += chunk) {
        binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
    }
    return window.btoa(binary);
}

// The queue across panels, by state, with the processes and their sessions.
export async function render(view, {params, session}) {
    const chosen = kStates.includes(params.get('state')) ? params.get('state') : '';
    const offset = Math.max(0, Number.parseInt(params.get('offset') || '0', 10) || 0);
    const loadJobs = () => api('GET', `jobs${query({state: chosen, offset, limit: kPageSize})}`);
    let refreshJobs = null;
    const loadProcesses = () => api('GET', 'processes');
    const stateSelect = h('select', {name: 'state'},
        h('option', {value: ''}, t('state.all')),
        kStates.map((s) => h('option', {value: s, selected: s === chosen}, state(s))));
    const form = h('form', {class: 'inline', 'aria-label': t('jobs.filter'),
        onsubmit: (event) => {
            event.preventDefault();
            window.location.hash = `#/jobs${query({state: stateSelect.value})}`;
        }},
    field(t('jobs.state'), stateSelect), h('button', {type: 'submit'}, t('jobs.show')));
    const jobsHolder = h('div', {});
    const drawJobs = (answer) => {
        fill(jobsHolder, 
            jobsTable(answer, {withPanel: true, mayCancel: () => session.role !== 'viewer',
                caption: (n) => t('jobs.caption', n, chosen ? state(chosen) : t('state.all')),
                onCancelled: () => refreshJobs()}),
            pager(answer, (o) => {
                window.location.hash = `#/jobs${query({state: chosen, offset: o})}`;
            }));
        markScrollable(jobsHolder);
    };
    const processesHolder = h('div', {});
    const drawProcesses = (answer) => markScrollable(fill(processesHolder,
        processesTables(answer)));
    const [firstJobs, firstProcesses] = await Promise.all([loadJobs(), loadProcesses()]);
    drawJobs(firstJobs);
    drawProcesses(firstProcesses);
    put(view, pageHeading(t('jobs.title')), form,
        h('section', {'aria-labelledby': 'queue-list-heading'},
            h('h2', {id: 'queue-list-heading'}, t('jobs.queue')), jobsHolder),
        h('section', {'aria-labelledby': 'processes-heading'},
            h('h2', {id: 'processes-heading'}, t('process.title')), processesHolder));
    refreshJobs = keepFresh(jobsHolder, loadJobs, drawJobs, firstJobs);
    keepFresh(processesHolder, loadProcesses, drawProcesses, firstProcesses);
}

function processesTables({processes}) {
    const rows = processes.map((p) => [
        `#${p.id}`, p.host, String(p.pid), when(p.startedAt), when(p.heartbeatAt),
        h('span', {class: `mark ${p.stopped ? '' : p.alive ? 'ok' : 'overdue'}`},
            t(p.stopped ? 'process.stopped' : p.alive ? 'process.alive' : 'process.silent')),
        String(p.sessions.length),
    ]);
    const sessions = processes.flatMap((p) => p.sessions.map((s) => [
        `#${s.session}`, `#${p.id} ${p.host}`,
        h('a', {href: `#/panel/${s.panel}`, 'data-key': `session-${p.id}-${s.session}`},
            s.panelKey),
        when(s.expiresAt),
    ]));
    return [
        table(t('process.caption', processes.length),
            [t('process.id'), t('process.host'), t('process.pid'), t('process.started'),
                t('process.heartbeat'), t('process.state'), t('process.sessions')],
            rows, {rowHeader: true, empty: t('process.none')}),
        table(t('session.caption', sessions.length),
            [t('session.id'), t('session.process'), t('session.panel'), t('session.expires')],
            sessions, {rowHeader: true, empty: t('session.none')}),
    ];
}
