// SPDX-License-Identifier: MIT
// The page runs smc_convert itself, compiled to WebAssembly: the pasted
// dump is its standard input, and the table, the problems and the
// converter's answers are what it prints. Nothing is converted here.
'use strict';

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The module's bytes: fetched beside the page, or, opened from a file
// (where a page may not fetch), from smc_convert.wasm.js, which holds them
// as hexadecimal digits.
async function moduleBytes() {
    if (location.protocol !== 'file:') {
        const response = await fetch('smc_convert.wasm');
        if (!response.ok) {
            throw new Error(`smc_convert.wasm: ${response.status} ${response.statusText}`);
        }
        return new Uint8Array(await response.arrayBuffer());
    }
    await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = 'smc_convert.wasm.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('smc_convert.wasm.js could not be loaded'));
        document.head.append(script);
    });
    const digits = globalThis.smcConvertModule;
    const bytes = new Uint8Array(digits.length / 2);
    for (let i = 0; i < bytes.length; ++i) {
        bytes[i] = parseInt(digits.substr(2 * i, 2), 16);
    }
    return bytes;
}

// smc_convert with the little of WASI it uses: standard input from a
// string, standard output and error collected, and fstat telling that
// standard input is a file, so that the program reads it to its end
// without waiting. Every other call fails with ENOSYS.
function startProgram(module) {
    const success = 0;
    const badDescriptor = 8;
    const notSupported = 52;
    const regularFile = 4;
    const characterDevice = 2;
    let instance;
    let input = new Uint8Array(0);
    let inputAt = 0;
    let written = [[], [], []];

    const memoryView = () => new DataView(instance.exports.memory.buffer);
    const wasi = {
        fd_write(fd, vectors, count, writtenAt) {
            if (fd !== 1 && fd !== 2) {
                return badDescriptor;
            }
            const view = memoryView();
            let total = 0;
            for (let i = 0; i < count; ++i) {
                const start = view.getUint32(vectors + 8 * i, true);
                const length = view.getUint32(vectors + 8 * i + 4, true);
                written[fd].push(new Uint8Array(view.buffer, start, length).slice());
                total += length;
            }
            view.setUint32(writtenAt, total, true);
            return success;
        },
        fd_read(fd, vectors, count, readAt) {
            if (fd !== 0) {
                return badDescriptor;
            }
            const view = memoryView();
            let total = 0;
            for (let i = 0; i < count && inputAt < input.length; ++i) {
                const start = view.getUint32(vectors + 8 * i, true);
                const length = view.getUint32(vectors + 8 * i + 4, true);
                const part = input.subarray(inputAt, inputAt + length);
                new Uint8Array(view.buffer, start, part.length).set(part);
                inputAt += part.length;
                total += part.length;
            }
            view.setUint32(readAt, total, true);
            return success;
        },
        fd_filestat_get(fd, statAt) {
            if (fd > 2) {
                return badDescriptor;
            }
            const view = memoryView();
            new Uint8Array(view.buffer, statAt, 64).fill(0);
            view.setBigUint64(statAt, 1n, true); // device
            view.setBigUint64(statAt + 8, BigInt(fd + 1), true); // inode: each its own
            view.setUint8(statAt + 16, fd === 0 ? regularFile : characterDevice);
            view.setBigUint64(statAt + 24, 1n, true); // links
            view.setBigUint64(statAt + 32, BigInt(fd === 0 ? input.length : 0), true);
            return success;
        },
        fd_close: () => success,
    };
    const imports = {
        wasi_snapshot_preview1: new Proxy(wasi, {
            get: (calls, name) => calls[name] ?? (() => notSupported),
        }),
    };
    const instantiate = () => {
        instance = new WebAssembly.Instance(module, imports);
        instance.exports._initialize();
    };
    instantiate();

    const text = (fd) => {
        const parts = written[fd];
        const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of parts) {
            all.set(part, at);
            at += part.length;
        }
        return decoder.decode(all);
    };

    // Runs smc_convert with `args` (its name first) and `stdin`; returns
    // its exit status, standard output and standard error.
    const run = (args, stdin = '') => {
        const exports = instance.exports;
        const capacity = exports.argument_capacity();
        // Each argument as its length in four bytes, its bytes and a NUL,
        // so that the program sees a NUL inside one (see page.cpp).
        const parts = args.map((arg) => encoder.encode(arg));
        const size = parts.reduce((sum, part) => sum + 4 + part.length + 1, 0);
        if (size > capacity) {
            return {status: 2, output: '', errors: 'smc_convert: too many arguments for the page\n'};
        }
        const argumentBytes = new Uint8Array(exports.memory.buffer, exports.argument_text(), capacity);
        const lengths = new DataView(argumentBytes.buffer, argumentBytes.byteOffset, capacity);
        argumentBytes.fill(0);
        let at = 0;
        for (const part of parts) {
            lengths.setUint32(at, part.length, true);
            argumentBytes.set(part, at + 4);
            at += 4 + part.length + 1;
        }
        input = encoder.encode(stdin);
        inputAt = 0;
        written = [[], [], []];
        let status;
        try {
            status = exports.run(args.length);
        } catch (error) {
            // The program ended in a trap: its state is gone, so start afresh.
            instantiate();
            written[2].push(encoder.encode(`smc_convert: stopped: ${error.message}\n`));
            status = 2;
        }
        return {status, output: text(1), errors: text(2)};
    };
    // The library's own functions, for the list of types.
    run.exports = () => instance.exports;
    return run;
}

// Lines of output, without the last line end.
const linesOf = (text) => (text === '' ? [] : text.replace(/\n$/, '').split('\n'));

// A message without the program's name in front, as the page shows it.
const withoutProgram = (line) => line.replace(/^smc_convert: /, '');

// The byte order each key was given on the page, for read's --order,
// which takes at most this many keys.
const keyOrders = new Map();
const maxKeyOrders = 256;

// Each type's own byte order, by its code without trailing blanks, as the
// library lists the types.
const orderOf = new Map();

function listTypes(exports) {
    const orderWords = {1: 'msb', 2: 'lsb'};
    const memory = () => new Uint8Array(exports.memory.buffer);
    for (let index = 0; ; ++index) {
        const code = exports.smc_value_type_at(index);
        if (code === 0) {
            break;
        }
        const at = exports.smc_value_type_code(code);
        const name = decoder.decode(memory().subarray(at, at + 4)).trimEnd();
        orderOf.set(name, orderWords[exports.smc_value_type_byte_order(code)]);
    }
}

// The table's rows come in groups of this many, each group a tbody of its
// own. A group out of sight is neither styled nor laid out until it comes
// into view (content-visibility in style.css), so a dump of thousands of
// keys takes little more to show than its first rows.
const rowsPerGroup = 50;

// The two kinds of row, copied for each key: one whose last cell has a
// byte order button, and one without. Copying is quicker than taking in
// HTML or making each element anew, and the values go into text nodes as
// they are, with nothing to escape.
let plainRow = null;
let orderRow = null;

function makeRowPatterns() {
    plainRow = document.createElement('tr');
    plainRow.setAttribute('role', 'row');
    for (let i = 0; i < 5; ++i) {
        const cell = plainRow.insertCell();
        cell.setAttribute('role', 'cell');
        cell.append('');
    }
    orderRow = plainRow.cloneNode(true);
    const button = document.createElement('button');
    button.type = 'button';
    button.append('');
    orderRow.lastChild.replaceChildren(button);
}

// The value column as read's text output shows it, from the key's --json
// record and its line: a number's digits as read wrote them (JSON.parse
// would make them the nearest double, which may print otherwise: ioft's
// widest values, 1e-07), or nan, inf or -inf; a ch8* text with each byte
// outside printable ASCII as \xHH and the backslash doubled; other bytes as
// uppercase pairs.
function valueText(record, line) {
    if (record.order !== undefined) {
        return typeof record.value === 'string' ? record.value : /"value":([^,}]*)}$/.exec(line)[1];
    }
    if (record.value !== undefined) {
        let text = '';
        for (const c of record.value) {
            const code = c.charCodeAt(0);
            text += c === '\\' ? '\\\\'
                : code >= 0x20 && code < 0x7f ? c
                    : `\\x${code.toString(16).toUpperCase().padStart(2, '0')}`;
        }
        return text;
    }
    return record.bytes.replace(/(..)(?!$)/g, '$1 ');
}

// A text node's new text, put in only where it differs: a row kept from
// the last table mostly holds its text already.
function setText(node, text) {
    if (node.data !== text) {
        node.data = text;
    }
}

// Whether a key's row has a byte order button. A numeric key's order: a
// button that turns it to the other one (a button, not a list to choose
// from, keeps a long table quick to lay out). A key of one byte has no order
// to choose.
const hasOrderChoice = (record) => record.order !== undefined && record.bytes.length > 2;
const rowHasOrderChoice = (row) => row.lastChild.firstChild.nodeType === Node.ELEMENT_NODE;

// Puts a key's fields, from its read --json record and line, into a row of
// its kind: a new copy of a pattern row, or a row of the last table. Every
// key read gives is one --order takes, blanks at its end and all ('FS!
// =lsb'): the dump reader holds keys to the same rule, so the key goes to
// --order as the table shows it.
function fillRow(row, record, line) {
    const key = record.key;
    const order = record.order;
    let cell = row.firstChild;
    const keyText = cell.firstChild;
    const keyChanged = keyText.data !== key;
    if (keyChanged) {
        keyText.data = key;
    }
    cell = cell.nextSibling;
    setText(cell.firstChild, record.type.trimEnd());
    cell = cell.nextSibling;
    setText(cell.firstChild, valueText(record, line));
    cell = cell.nextSibling;
    setText(cell.firstChild, record.bytes.toLowerCase().replace(/(..)(?!$)/g, '$1 '));
    cell = cell.nextSibling;
    if (hasOrderChoice(record)) {
        const button = cell.firstChild;
        const orderText = button.firstChild;
        if (keyChanged || orderText.data !== order) {
            const other = order === 'msb' ? 'lsb' : 'msb';
            button.setAttribute('data-key', key);
            button.setAttribute('data-other', other);
            button.setAttribute('aria-label',
                `Byte order of ${key.trimEnd()}: ${order} first; press to read it ${other} first`);
            orderText.data = order;
        }
    } else {
        setText(cell.firstChild, order ?? '');
    }
    return row;
}

// A new row for a key.
const keyRow = (record, line) =>
    fillRow((hasOrderChoice(record) ? orderRow : plainRow).cloneNode(true), record, line);

// A new group of rows after the first, for `count` rows.
function newGroup(count) {
    const group = document.createElement('tbody');
    group.setAttribute('role', 'rowgroup');
    group.style.setProperty('--rows', count);
    return group;
}

// The table's rows. The rows of the last table are kept where they are and
// take the new fields, as far as the new table has rows of their kind: a
// key's new order or a line typed changes a few text nodes, not the whole
// table. The first group is the table's own tbody, which is always drawn;
// new rows and groups go in at once, each group whole.
function showKeys(records, lines) {
    const table = document.getElementById('keys');
    const groups = [...table.tBodies];
    const groupCount = Math.max(1, Math.ceil(lines.length / rowsPerGroup));
    for (const group of groups.splice(groupCount)) {
        group.remove();
    }
    const newGroups = document.createDocumentFragment();
    for (let g = 0; g < groupCount; ++g) {
        const start = g * rowsPerGroup;
        const end = Math.min(start + rowsPerGroup, lines.length);
        let group = groups[g];
        if (group === undefined) {
            group = newGroups.appendChild(newGroup(end - start));
        } else if (g > 0 && group.rows.length !== end - start) {
            group.style.setProperty('--rows', end - start);
        }
        let row = group.firstChild;
        const added = document.createDocumentFragment();
        for (let i = start; i < end; ++i) {
            if (row === null) {
                added.append(keyRow(records[i], lines[i]));
            } else if (rowHasOrderChoice(row) === hasOrderChoice(records[i])) {
                fillRow(row, records[i], lines[i]);
                row = row.nextSibling;
            } else {
                const next = row.nextSibling;
                row.replaceWith(keyRow(records[i], lines[i]));
                row = next;
            }
        }
        while (row !== null) {
            const next = row.nextSibling;
            row.remove();
            row = next;
        }
        group.append(added);
    }
    table.append(newGroups);
}

function problemItem(line) {
    const item = document.createElement('li');
    const message = withoutProgram(line);
    const warning = /^warning: /.test(message);
    const numbered = /^(?:warning: )?line (\d+): (.*)$/.exec(message);
    if (warning) {
        item.className = 'warning';
    }
    if (numbered) {
        item.dataset.line = numbered[1];
        item.textContent = `Line ${numbered[1]}: ${warning ? 'warning: ' : ''}${numbered[2]}`;
    } else {
        item.textContent = message;
    }
    return item;
}

function showDump(run) {
    const dump = document.getElementById('dump').value;
    const orderArgs = [];
    for (const [key, order] of keyOrders) {
        orderArgs.push('--order', `${key}=${order}`);
    }
    const read = run(['smc_convert', 'read', '--keep-going', '--json', ...orderArgs], dump);
    const lines = linesOf(read.output);
    // All the records parsed in one go.
    const records = JSON.parse(`[${lines.join(',')}]`);
    showKeys(records, lines);
    document.getElementById('keys-caption').textContent =
        lines.length === 1 ? '1 key' : `${lines.length === 0 ? 'No' : lines.length} keys`;

    const problems = document.getElementById('problems');
    const messages = linesOf(read.errors).filter((line) => !/^Try '/.test(line));
    problems.replaceChildren(...messages.map(problemItem));
    document.getElementById('problems-area').hidden = messages.length === 0;
}

function setUpConverter(run) {
    const type = document.getElementById('type');
    const types = document.getElementById('types');
    const order = document.getElementById('order');
    const bytes = document.getElementById('bytes');
    const value = document.getElementById('value');
    const clamp = document.getElementById('clamp');
    const message = document.getElementById('converter-message');
    const orderOfType = document.getElementById('order-of-type');
    for (const name of orderOf.keys()) {
        types.append(new Option(name, name));
    }
    type.disabled = false;

    let last = 'decode';
    const convert = (direction) => {
        last = direction;
        const from = direction === 'decode' ? bytes : value;
        const to = direction === 'decode' ? value : bytes;
        const own = orderOf.get(type.value.trimEnd());
        orderOfType.textContent = own ? `The type's own (${own})` : "The type's own";
        if (from.value.trim() === '') {
            message.textContent = '';
            message.className = '';
            return;
        }
        const args = ['smc_convert', direction, '--bytes'];
        if (order.value !== '') {
            args.push('--order', order.value);
        }
        if (direction === 'encode' && clamp.checked) {
            args.push('--clamp');
        }
        args.push('--', type.value, from.value);
        const result = run(args);
        const messages = linesOf(result.errors).filter((line) => !/^Try '/.test(line));
        // Nothing is left in the other field that would pass for the answer.
        to.value = result.status === 0 ? result.output.trimEnd() : '';
        message.textContent = messages.map(withoutProgram).join('\n');
        message.className = result.status === 0 ? '' : 'problem';
        from.setAttribute('aria-invalid', result.status === 0 ? 'false' : 'true');
        to.removeAttribute('aria-invalid');
    };
    bytes.addEventListener('input', () => convert('decode'));
    value.addEventListener('input', () => convert('encode'));
    type.addEventListener('input', () => convert(last));
    for (const choice of [order, clamp]) {
        choice.addEventListener('change', () => convert(last));
    }
    document.getElementById('converter').addEventListener('submit', (event) => {
        event.preventDefault();
        convert(last);
    });
    convert(last);
}

async function start() {
    const status = document.getElementById('status');
    try {
        const module = await WebAssembly.compile(await moduleBytes());
        const run = startProgram(module);
        listTypes(run.exports());
        setUpConverter(run);
        makeRowPatterns();

        const dump = document.getElementById('dump');
        dump.addEventListener('input', () => showDump(run));
        // A key's new order reads the dump again; the focus stays on the
        // row, which is kept (see showKeys), or on the one in its place.
        // One listener for all the rows' buttons, which finds a row by its
        // group and its place there rather than among all the rows.
        const table = document.getElementById('keys');
        table.addEventListener('click', (event) => {
            const choice = event.target.closest('tbody button');
            if (choice === null) {
                return;
            }
            const row = choice.closest('tr');
            const group = [...table.tBodies].indexOf(row.parentElement);
            const place = row.sectionRowIndex;
            const key = choice.dataset.key;
            const order = choice.dataset.other;
            // A key turned back to its type's own order needs no --order.
            if (order === orderOf.get(row.cells[1].textContent)) {
                keyOrders.delete(key);
            } else if (keyOrders.has(key) || keyOrders.size < maxKeyOrders) {
                keyOrders.set(key, order);
            } else {
                status.hidden = false;
                status.textContent = `At most ${maxKeyOrders} keys can be read in an order ` +
                    'of their own: turn one back to its type\'s order first.';
                return;
            }
            showDump(run);
            const focused = choice.isConnected ? choice
                : table.tBodies[group]?.rows[place]?.querySelector('button');
            focused?.focus();
        });
        dump.disabled = false;
        showDump(run);
        status.textContent = '';
        status.hidden = true;
        document.body.dataset.ready = 'true';
    } catch (error) {
        status.textContent = `The converter could not start: ${error.message}`;
    }
}

start();
