// SPDX-License-Identifier: MIT
// The text forDisplay() shows is the same URL for a browser: Node.js's WHATWG URL reads the same
// host from it as from toString(), on both Qt majors (on Qt 5 a host with a code point above
// U+FFFF is shown percent-escaped, as Qt 5's ASCII form of it is of UTF-16 surrogates, which a
// browser refuses). Runs the display table's inputs of docs/security.md and the generated hosts
// through the program given.
//
//   node display-readback.mjs PROGRAM docs/security.md
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const [program, page] = process.argv.slice(2);
const lines = readFileSync(page, 'utf8').split('\n');
const start = lines.indexOf('## Showing a host as what it is');
const inputs = [];
for (const line of lines.slice(start + 1)) {
  if (line.startsWith('## ')) break;
  const match = /^\| `([^`]*)` \|/.exec(line);
  if (match) inputs.push(match[1]);
}
if (start < 0 || inputs.length === 0) {
  console.error(`${page}: no display table under "## Showing a host as what it is"`);
  process.exit(1);
}

const host = (text) => {
  try {
    return new URL(text).host;
  } catch {
    return null;
  }
};

let pairs = 0, changed = 0, refused = 0, failures = 0;
const check = (output) => {
  for (const line of output.split('\n')) {
    if (line === '') continue;
    const [text, shown] = line.split('\t');
    if (text === '') continue;
    ++pairs;
    if (shown !== text) ++changed;
    if (host(shown) === null && host(text) !== null) ++refused;
    if (host(text) !== host(shown)) {
      if (++failures <= 20) {
        console.error(`${text} shown as ${shown}: a browser reads ${host(text)}, then ${host(shown)}`);
      }
    }
  }
};
const options = { encoding: 'utf8', maxBuffer: 1 << 30 };
check(execFileSync(program, [], { ...options, input: inputs.join('\n') + '\n' }));
const table = pairs;
check(execFileSync(program, ['--generated'], options));
console.log(`${table} table rows and ${pairs - table} generated URLs read back, ` +
            `${changed} shown otherwise than toString(): ${refused} refused by a browser, ` +
            `${failures} read as another host`);
if (failures > 0 || table === 0 || changed === 0 || refused > 0) process.exit(1);
