// docs/security.md's table, read as tests/security/SecurityTable.h reads it: cells split at
// each | outside backticks; `text` with \xHH for a byte, "empty", a word, or a value for each
// Qt major ("Qt 5: `a`<br>Qt 6: `b`").
import { readFileSync } from 'node:fs';

export const columns = {
  input: 0, scheme: 1, host: 2, text: 3, whatwgHostOfInput: 4, whatwgHostOfText: 5,
  curlHostOfText: 6, rule: 7, why: 8, count: 9,
};

// The cell's bytes as a string: \xHH is one byte, the rest UTF-8.
function decodeByteEscapes(cell) {
  const bytes = [];
  for (let i = 0; i < cell.length; ) {
    const escape = /^\\x([0-9A-Fa-f]{2})/.exec(cell.slice(i, i + 4));
    if (escape) {
      bytes.push(parseInt(escape[1], 16));
      i += 4;
    } else {
      const codePoint = cell.codePointAt(i);
      const char = String.fromCodePoint(codePoint);
      bytes.push(...Buffer.from(char, 'utf8'));
      i += char.length;
    }
  }
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(Uint8Array.from(bytes));
}

function value(written) {
  const cell = written.trim();
  if (cell.length >= 2 && cell.startsWith('`') && cell.endsWith('`')) {
    return decodeByteEscapes(cell.slice(1, -1));
  }
  return cell === 'empty' ? '' : cell;
}

// The cell's value on Qt `major`, or undefined if the cell does not say.
export function valueOnQtMajor(cell, major) {
  const trimmed = cell.trim();
  if (!trimmed.startsWith('Qt ')) {
    return value(trimmed);
  }
  const prefix = `Qt ${major}: `;
  const part = trimmed.split('<br>').find((p) => p.startsWith(prefix));
  return part === undefined ? undefined : value(part.slice(prefix.length));
}

function cells(row) {
  const found = [];
  let current = '';
  let quoted = false;
  for (const c of row.slice(1)) {
    if (c === '`') quoted = !quoted;
    if (c === '|' && !quoted) {
      found.push(current);
      current = '';
    } else {
      current += c;
    }
  }
  return found;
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

// The rows of the table under `heading`, as lists of cells.
export function tableRows(path, heading = '## The table') {
  return section(path, heading)
    .filter((line) => line.startsWith('| `'))
    .map(cells);
}

// The host a WHATWG parser reads, as the table writes it: "rejects" when it fails.
export function whatwgHost(text) {
  try {
    return new URL(text).hostname;
  } catch {
    return 'rejects';
  }
}
