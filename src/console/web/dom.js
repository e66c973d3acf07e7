// Building the page from data. Every text goes in as a text node (textContent): a name such as
// "<img src=x>" from a panel shows as those characters and never becomes markup. There is no
// innerHTML anywhere in the console.

// h('a', {href: '#/jobs', class: 'x', onclick: fn}, 'text', child, ...)
export function h(tag, props, ...children) {
    const node = document.createElement(tag);
    for (const [key, value] of Object.entries(props || {})) {
        if (value === undefined || value === null || value === false) continue;
        if (key.startsWith('on')) node.addEventListener(key.slice(2), value);
        else if (key === 'class') node.className = value;
        else if (key === 'value' || key === 'checked' || key === 'selected') node[key] = value;
        else node.setAttribute(key, value === true ? '' : String(value));
    }
    append(node, children);
    return node;
}

// Appends children with the same rules as h(): text as text nodes, arrays flattened, nothing for
// null, undefined or false.
export function put(node, ...children) {
    append(node, children);
    return node;
}

// Replaces everything in node with children.
export function fill(node, ...children) {
    node.replaceChildren();
    return put(node, ...children);
}

function append(node, children) {
    for (const child of children.flat(Infinity)) {
        if (child === undefined || child === null || child === false) continue;
        node.append(child instanceof Node ? child : document.createTextNode(String(child)));
    }
}

let counter = 0;
// A fresh id for tying a label to its control.
export function uid(prefix) {
    counter += 1;
    return `${prefix}-${counter}`;
}

// A labelled control: label text, then the control (input, select, textarea) it names.
export function field(labelText, control, hint) {
    if (!control.id) control.id = uid('f');
    const parts = [h('label', {for: control.id}, labelText), control];
    if (hint) {
        const hintId = uid('hint');
        control.setAttribute('aria-describedby', hintId);
        parts.push(h('span', {id: hintId, class: 'hint'}, hint));
    }
    return h('div', {class: 'field'}, ...parts);
}

// A table with a caption and column headers; a row is an array of cells (text or nodes), or
// {cells, attrs} for a row with attributes of its own. The first cell of a row is its row header
// when rowHeader is set.
export function table(captionText, headers, rows, {rowHeader = false, empty = ''} = {}) {
    const head = h('thead', {}, h('tr', {}, headers.map((t) => h('th', {scope: 'col'}, t))));
    const body = h('tbody', {});
    for (const row of rows) {
        const cells = Array.isArray(row) ? row : row.cells;
        body.append(h('tr', Array.isArray(row) ? {} : row.attrs, cells.map((cell, i) =>
            rowHeader && i === 0 ? h('th', {scope: 'row'}, cell) : h('td', {}, cell))));
    }
    if (rows.length === 0 && empty) {
        body.append(h('tr', {}, h('td', {colspan: headers.length, class: 'empty'}, empty)));
    }
    return h('div', {class: 'table-wrap'},
        h('table', {}, h('caption', {}, captionText), head, body));
}

// The polite live region under the page: what just happened, read out by a screen reader.
export function announce(text, kind = 'info') {
    const status = document.getElementById('status');
    status.className = `status ${kind}`;
    status.textContent = '';
    // A fresh text after a tick, so the same message twice is read twice.
    window.setTimeout(() => { status.textContent = text; }, 50);
}

// A page's heading, focused on arrival so a screen reader starts reading there.
export function pageHeading(text) {
    return h('h1', {tabindex: '-1', id: 'page-heading'}, text);
}

// A table wider than the page scrolls inside its frame: then the frame takes the keyboard's focus
// (so arrow keys scroll it) and is a region named by the table's caption.
export function markScrollable(root) {
    for (const wrap of root.querySelectorAll('.table-wrap')) {
        if (wrap.scrollWidth > wrap.clientWidth) {
            const caption = wrap.querySelector('caption');
            wrap.setAttribute('tabindex', '0');
            wrap.setAttribute('role', 'region');
            wrap.setAttribute('aria-label', caption ? caption.textContent : '');
        } else {
            wrap.removeAttribute('tabindex');
            wrap.removeAttribute('role');
            wrap.removeAttribute('aria-label');
        }
    }
}
