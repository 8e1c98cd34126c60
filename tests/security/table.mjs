// The tables of docs/security.md as the C++ checks read them (security_library_columns --tables
// writes them as JSON): a table is its column titles and its rows, a row its name and its cells, and a cell a string or
// an object of one value per Qt version. A version key names the first version of its major
// that the value holds for: {"5": a, "6.4": b, "6.8": c} is a on every Qt 5, b on 6.4 to 6.7
// and c from 6.8 on, and nothing on 6.0 to 6.3.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { domainToASCII } from 'node:url';

function parseVersion(text) {
  const [major, minor = 0, patch = 0] = text.split('.').map(Number);
  return [major, minor, patch];
}

function compareVersions(a, b) {
  for (let i = 0; i < 3; i += 1) {
    if (a[i] !== b[i]) return a[i] - b[i];
  }
  return 0;
}

const read = new Map();

// The table `name` ("table", "entries", "display") as the program `reader` writes it, with
// column(title) for a column's index; throws if it is missing or has no rows.
export function table(reader, name) {
  if (!read.has(reader)) {
    read.set(reader, JSON.parse(execFileSync(reader, ['--tables'], { encoding: 'utf8' })));
  }
  const found = read.get(reader)[name];
  if (!found || found.rows.length === 0) throw new Error(`${reader} gives no rows in "${name}"`);
  for (const row of found.rows) {
    if (row.cells.length !== found.columns.length) {
      throw new Error(`${row.name} has ${row.cells.length} cells, not ${found.columns.length}`);
    }
  }
  return {
    ...found,
    column(title) {
      const index = found.columns.indexOf(title);
      if (index < 0) throw new Error(`"${name}" has no column "${title}"`);
      return index;
    },
  };
}

// The cell's value on Qt `version` ("6.8.2", "6.8", "5"), or undefined if the cell does not say.
export function valueAt(cell, version) {
  if (typeof cell === 'string') return cell;
  const wanted = parseVersion(version);
  let best;
  for (const key of Object.keys(cell)) {
    const from = parseVersion(key);
    if (from[0] === wanted[0] && compareVersions(from, wanted) <= 0 &&
        (best === undefined || compareVersions(parseVersion(best), from) < 0)) {
      best = key;
    }
  }
  return best === undefined ? undefined : cell[best];
}

// The versions a row's cells tell apart: each one a key names, and each Qt major that no key
// names, so that every value is checked at least once.
export function versionsOf(row) {
  const versions = new Set();
  for (const cell of row.cells) {
    if (typeof cell !== 'string') Object.keys(cell).forEach((key) => versions.add(key));
  }
  for (const major of ['5', '6']) {
    if (![...versions].some((key) => key.split('.')[0] === major)) versions.add(major);
  }
  return [...versions];
}

// The lines under `heading` up to the next heading of that level or above.
export function section(path, heading) {
  const lines = readFileSync(path, 'utf8').split('\n');
  const start = lines.indexOf(heading);
  if (start < 0) throw new Error(`${path} has no "${heading}"`);
  const level = heading.indexOf(' ');
  const end = lines.findIndex(
    (line, i) => i > start && /^#+ /.test(line) && line.indexOf(' ') <= level);
  return lines.slice(start + 1, end < 0 ? undefined : end);
}

// The host a WHATWG parser reads, as the table writes it: "rejects" when it fails.
export function whatwgHost(text) {
  try {
    return new URL(text).hostname;
  } catch {
    return 'rejects';
  }
}

// The WHATWG URL Standard's "ends in a number" check: such a host is parsed as IPv4.
function endsInNumber(host) {
  const parts = host.split('.');
  if (parts.at(-1) === '' && parts.length > 1) parts.pop();
  const last = parts.at(-1);
  return /^[0-9]+$/.test(last) || /^0[xX][0-9A-Fa-f]*$/.test(last);
}

// The browser reads the host the application decided on: the same bytes, the same IPv6
// address, or the ASCII form of the same name.
export function sameHost(decided, read) {
  if (decided === read) return true;
  if (decided.includes(':')) return whatwgHost(`http://[${decided}]/`) === read;
  return !endsInNumber(decided) && domainToASCII(decided) === read;
}
