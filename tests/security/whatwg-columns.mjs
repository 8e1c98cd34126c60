// The WHATWG columns of docs/security.md's tables, read by Node.js's URL class (the WHATWG URL
// Standard): the host of each input, and of each toString() the table gives on every Qt version
// it names; the host of each allow-list entry, and of what listedHost() makes of it; and that
// a browser reads each shown URL as the URL its toString() is.
// Usage: node whatwg-columns.mjs security_library_columns
import { table, valueAt, versionsOf, whatwgHost } from './table.mjs';

let checked = 0;
let wrong = 0;
function check(what, documented, actual) {
  checked += 1;
  if (documented !== actual) {
    wrong += 1;
    console.log(`docs/security.md, ${what}: documented ${JSON.stringify(documented)} but reads ` +
                JSON.stringify(actual));
  }
}

const tables = process.argv[2];
const inputs = table(tables, 'table');
const column = (title) => inputs.column(title);
for (const row of inputs.rows) {
  const cell = (title) => row.cells[column(title)];
  check(`${row.name}, host of the input`, cell('WHATWG host of the input'),
        whatwgHost(cell('Input')));
  for (const version of versionsOf(row)) {
    const text = valueAt(cell('toString()'), version);
    check(`${row.name} on Qt ${version}, host of toString()`,
          valueAt(cell('WHATWG host of toString()'), version),
          text === undefined ? undefined : whatwgHost(text));
  }
}

const entries = table(tables, 'entries');
for (const row of entries.rows) {
  const cell = (title) => row.cells[entries.column(title)];
  const entry = cell('Entry');
  check(`${row.name}, host of the entry`, cell('WHATWG host of the entry'),
        whatwgHost(`https://${entry}/`));
  for (const version of versionsOf(row)) {
    const listed = valueAt(cell('listedHost()'), version);
    check(`${row.name} on Qt ${version}, host of listedHost()`,
          valueAt(cell('WHATWG host of listedHost()'), version),
          listed === undefined || listed === 'refused' ? listed
          : whatwgHost(listed.includes(':') ? `https://[${listed}]/` : `https://${listed}/`));
  }
}

// A browser reads the shown text as the URL toString() is: escaping hides nothing.
const display = table(tables, 'display');
for (const row of display.rows) {
  const cell = (title) => row.cells[display.column(title)];
  for (const version of versionsOf(row)) {
    const text = valueAt(cell('toString()'), version);
    const shown = valueAt(cell('Shown'), version);
    const href = (url) => { try { return new URL(url).href; } catch { return 'rejects'; } };
    check(`${row.name} on Qt ${version}, the URL a browser reads from the shown text`,
          text === undefined ? undefined : href(text), shown === undefined ? undefined : href(shown));
  }
}
console.log(`${checked} claims checked, ${wrong} wrong (Node.js ${process.version})`);
process.exit(checked > 0 && wrong === 0 ? 0 : 1);
