// The differential check of docs/security.md's rule: generated inputs through the library and
// the rule (security_confusion_inputs) and through Node.js's URL class (the WHATWG URL
// Standard). An input the rule accepts, whose toString() a WHATWG parser reads with another
// host than getHost(), fails the check unless one of its classes is one that the document
// names under "### Residue" (a list of "- `class`: why"). With --curl=READER
// (security_curl_column), the accepted inputs go through libcurl as well, under the same terms
// for those whose toString() is a wire form. Three generators: URL texts, the table's inputs
// mutated, and allow-list entries, of which none may be let through wrongly by listedHost(); and
// a scan of every code point alone as an ASCII-form label, of which listedHost() may list none
// that a browser refuses or reads as another name, but for those of a Unicode version newer than
// the browser's that it refuses: the ranges the document gives under "### Newer Unicode".
// With --qt=VERSION and the default seed and count, the figures the check prints must be the
// ones the document gives for that Qt version.
// Usage: node differential.mjs GENERATOR docs/security.md [--curl=READER] [--qt=VERSION]
//        [SEED [COUNT]]
import { execFile, execFileSync, spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { domainToASCII } from 'node:url';
import { sameHost, section, valueAt, whatwgHost } from './table.mjs';

const defaults = { seed: '20261224', count: '100000' };
const option = (name) => process.argv.find((arg) => arg.startsWith(`--${name}=`))
  ?.slice(name.length + 3);
const curlReader = option('curl');
const qtVersion = option('qt');
const [generator, doc, seed = defaults.seed, count = defaults.count] = process.argv
  .slice(2)
  .filter((arg) => !arg.startsWith('--'));
const urlCount = Number(count);
const sideCount = Math.floor(urlCount / 5);


// libcurl's host as security_curl_column writes it: brackets around IPv6, no zone, and a
// non-ASCII name converted to its ASCII form, which must be the one a browser gives.
function sameHostForCurl(decided, read) {
  if (read === 'empty') return decided === '';
  if (decided.includes(':')) return read === `[${decided.replace(/%.*$/, '')}]`;
  return decided === read || (/[^\x00-\x7F]/.test(decided) && domainToASCII(decided) === read);
}

const named = new Set(
  section(doc, '### Residue')
    .map((line) => /^- `([a-z0-9-]+)`/.exec(line))
    .filter(Boolean)
    .map((match) => match[1]));
const isNamed = (entry) => entry.classes.some((name) => named.has(name));

// Code points assigned in a Unicode version newer than the WHATWG reader's: the document's list
// "- `U+XXXX..U+YYYY`: what, Unicode V". A reader that refuses them reads no other name; one
// that knows them reads the label as itself, so each must still be refused.
const newerUnicode = section(doc, '### Newer Unicode')
  .map((line) => /^- `U\+([0-9A-F]{4,6})\.\.U\+([0-9A-F]{4,6})`: .*Unicode [0-9]+\.[0-9]+/.exec(line))
  .filter(Boolean)
  .map((match) => [parseInt(match[1], 16), parseInt(match[2], 16)]);
const isNewerUnicode = (c) => newerUnicode.some(([first, last]) => first <= c && c <= last);

const problems = [];
const unexplained = [];

// Runs the generator and hands each line's object to `take`; the line count must be `expected`.
async function generate(mode, expected, take) {
  const child = spawn(generator, [mode, seed, String(expected)], { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.on('close', resolve));
  let lines = 0;
  for await (const line of createInterface({ input: child.stdout, crlfDelay: Infinity })) {
    if (line === '') continue;
    lines += 1;
    take(JSON.parse(line));
  }
  const status = await exited;
  if (status !== 0) problems.push(`the generator's ${mode} ended with status ${status}`);
  if (lines !== expected) problems.push(`${mode}: ${lines} results for ${expected} inputs`);
}

// A run over URL texts: what the rule refuses and accepts, and how the next readers read the
// accepted ones.
function urlRun() {
  return {
    drawn: 0, refused: new Map(), accepted: 0, same: 0, rejected: 0, other: 0, rawDiffers: 0,
    withoutStep: new Map(), forCurl: [], byClass: new Map(), residue: new Map(),
  };
}

function countClass(run, entry, field) {
  for (const name of entry.classes) {
    if (!run.byClass.has(name)) {
      run.byClass.set(name, { generated: 0, accepted: 0, same: 0, rejected: 0, other: 0 });
    }
    run.byClass.get(name)[field] += 1;
  }
}

function takeUrl(run, entry) {
  run.drawn += 1;
  countClass(run, entry, 'generated');
  const read = entry.text === '' ? 'rejects' : whatwgHost(entry.text);
  const readsOther = read !== 'rejects' && !sameHost(entry.host, read);
  if (entry.step !== 0) {
    run.refused.set(entry.step, (run.refused.get(entry.step) ?? 0) + 1);
    // Had this step let it through (and no later one refused it), what a browser would read.
    if (!run.withoutStep.has(entry.step)) run.withoutStep.set(entry.step, 0);
    if (readsOther) run.withoutStep.set(entry.step, run.withoutStep.get(entry.step) + 1);
    return;
  }
  run.accepted += 1;
  countClass(run, entry, 'accepted');
  if (!sameHost(entry.host, whatwgHost(entry.input))) run.rawDiffers += 1;
  if (read === 'rejects') {
    run.rejected += 1;
    countClass(run, entry, 'rejected');
  } else if (!readsOther) {
    run.same += 1;
    countClass(run, entry, 'same');
  } else {
    run.other += 1;
    countClass(run, entry, 'other');
    const kind = entry.classes.join('+');
    run.residue.set(kind, (run.residue.get(kind) ?? 0) + 1);
    if (!isNamed(entry)) unexplained.push({ ...entry, read });
  }
  run.forCurl.push(entry);
}

// libcurl's readings of the accepted inputs: those with a wire form must read with the same
// host; of the others, how many would read with another host without the wire-form step. Where
// a transfer sends a request, its host is the one read.
function curlRun(run) {
  const lines = run.forCurl.length === 0 ? [] : execFileSync(curlReader, ['-'], {
    input: run.forCurl.map((e) => e.text).join('\n') + '\n',
    maxBuffer: 1 << 30,
    encoding: 'utf8',
  }).split('\n');
  if (lines.at(-1) === '') lines.pop();
  if (lines.length !== run.forCurl.length) {
    problems.push(`libcurl: ${lines.length} results for ${run.forCurl.length} inputs`);
  }
  const curl = { wire: 0, same: 0, rejected: 0, other: 0, withoutWireStep: 0, transfers: 0,
                 otherThanParsed: 0, residue: new Map() };
  run.forCurl.forEach((entry, i) => {
    const [parsed, sent] = (lines[i] ?? '').split('\t');
    // What a transfer sends is what libcurl reads; curl_url() alone decodes a host's %25.
    const read = sent === undefined || sent === 'none' ? parsed : sent;
    if (sent !== undefined && sent !== 'none') {
      curl.transfers += 1;
      if (sent !== parsed) curl.otherThanParsed += 1;
    }
    const readsOther = read !== 'rejects' && !sameHostForCurl(entry.host, read);
    if (!entry.wire) {
      if (readsOther) curl.withoutWireStep += 1;
      return;
    }
    curl.wire += 1;
    if (read === 'rejects') {
      curl.rejected += 1;
    } else if (!readsOther) {
      curl.same += 1;
    } else {
      curl.other += 1;
      const kind = entry.classes.join('+');
      curl.residue.set(kind, (curl.residue.get(kind) ?? 0) + 1);
      if (!isNamed(entry)) unexplained.push({ ...entry, curlRead: read });
    }
  });
  if (curl.transfers === 0) problems.push('libcurl: no transfer sent a request');
  return curl;
}

// The step of the rule that isWireForm() is.
const wireStep = 10;
const number = (n) => n.toLocaleString('en-US');
const figures = [];
const figure = (label, ...values) => figures.push([label, values.map(number).join(', ')]);

// The mutated rows leave out what the URL texts show already: the raw input, and each step.
function urlFigures(run, curl, prefix, everyStep = true, steps = [...run.refused.keys()]
  .sort((a, b) => a - b)) {
  figure(`${prefix}inputs drawn`, run.drawn);
  figure(`${prefix}refused by step ${steps.join(', ')}`, ...steps.map((s) => run.refused.get(s) ?? 0));
  figure(`${prefix}accepted`, run.accepted);
  figure(`${prefix}of those, a browser reads the same host`, run.same);
  figure(`${prefix}a browser refuses \`toString()\``, run.rejected);
  figure(`${prefix}a browser reads another host`, run.other);
  if (!everyStep) {
    if (curl) {
      figure(`${prefix}with a wire form, libcurl reads the same host, refuses, reads another host`,
             curl.same, curl.rejected, curl.other);
    }
    return;
  }
  figure(`${prefix}had the raw input been handed on, a browser would read another host`,
         run.rawDiffers);
  // Step 2 refuses a URL whose toString() is empty: there is no text to hand on.
  for (const step of steps.filter((s) => s !== 2)) {
    figure(`${prefix}without step ${step}, a browser would read another host`,
           run.withoutStep.get(step));
  }
  if (curl) {
    figure(`${prefix}accepted with a wire form (step ${wireStep})`, curl.wire);
    figure(`${prefix}of those, libcurl reads the same host, refuses, reads another host`,
           curl.same, curl.rejected, curl.other);
    figure(`${prefix}without step ${wireStep}, libcurl would read another host`, curl.withoutWireStep);
  }
}

function printRun(run, curl, title) {
  console.log(`${title}: class: generated, accepted, same host, rejected by the WHATWG parser, ` +
              'other host');
  for (const [name, n] of [...run.byClass].sort()) {
    console.log(`    ${name}: ${n.generated}, ${n.accepted}, ${n.same}, ${n.rejected}, ${n.other}`);
  }
  for (const [kind, n] of run.residue) console.log(`  read with another host, classes ${kind}: ${n}`);
  if (curl) {
    console.log(`  libcurl: ${curl.transfers} transfers sent a request, ${curl.otherThanParsed} ` +
                'with another host than curl_url() reads');
  }
  for (const [kind, n] of curl?.residue ?? []) {
    console.log(`  read by libcurl with another host, classes ${kind}: ${n}`);
  }
}

// The label scan runs beside the generators: it takes a core of its own for a few seconds.
const labelScan = new Promise((resolve, reject) => {
  execFile(generator, ['labels'], { maxBuffer: 1 << 30, encoding: 'utf8' }, (error, stdout) => {
    if (error) reject(error);
    else resolve(stdout);
  });
});

// URL texts, then the table's inputs mutated.
const urls = urlRun();
await generate('urls', urlCount, (entry) => takeUrl(urls, entry));
const mutations = urlRun();
await generate('mutations', sideCount, (entry) => takeUrl(mutations, entry));
const urlsCurl = curlReader ? curlRun(urls) : undefined;
const mutationsCurl = curlReader ? curlRun(mutations) : undefined;
if (urls.accepted === 0 || mutations.accepted === 0) problems.push('no input accepted');

// Allow-list entries: listedHost() lets one through wrongly when it gives the empty host, when
// a browser refuses the entry or reads another host from it than the one listed, or when
// mayOpen() with it on the list opens a file: URL with no host or a share.
const entries = { drawn: 0, refused: 0, wrong: [] };
await generate('entries', sideCount, (entry) => {
  entries.drawn += 1;
  if (entry.listed === null) {
    entries.refused += 1;
    return;
  }
  const read = whatwgHost(`https://${entry.entry}/`);
  if (entry.listed === '' || read === 'rejects' || !sameHost(entry.listed, read) ||
      entry.opensFile || entry.opensShare) {
    entries.wrong.push({ ...entry, read });
  }
});
if (entries.drawn - entries.refused === 0) problems.push('no allow-list entry accepted');

// Every code point alone as an ASCII-form label: those the library decodes that a browser
// refuses or reads as another name, those of them that pass listedHost()'s label check (which
// cannot stand in for IDNA 2008's rules on Qt 5), and those listedHost() lists, which must be
// none; apart from these, the labels of a newer Unicode that a browser refuses, and of them
// those listedHost() lists.
const labels = { decoded: 0, browserDiffers: 0, passCheck: 0, listed: 0, scanned: 0, shown: [],
                 newer: 0, newerListed: 0, newerKnown: [] };
{
  const output = await labelScan;
  for (const line of output.split('\n')) {
    if (line === '') continue;
    const entry = JSON.parse(line);
    if (entry.scanned !== undefined) {
      labels.scanned = entry.scanned;
      continue;
    }
    labels.decoded += 1;
    const read = whatwgHost(`https://${entry.label}.de/`);
    if (read === `${entry.label}.de`) {
      if (isNewerUnicode(entry.codePoint)) labels.newerKnown.push(entry);
      continue;
    }
    if (read === 'rejects' && isNewerUnicode(entry.codePoint)) {
      labels.newer += 1;
      if (entry.listed) labels.newerListed += 1;
      continue;
    }
    labels.browserDiffers += 1;
    if (entry.labelCheck) labels.passCheck += 1;
    if (entry.listed) {
      labels.listed += 1;
      if (labels.shown.length < 40) labels.shown.push(entry);
    }
  }
  if (labels.scanned !== 0x10FFFF - 0x7F) problems.push(`labels: ${labels.scanned} code points scanned`);
  if (labels.decoded === 0) problems.push('labels: none decoded');
  for (const entry of labels.newerKnown.slice(0, 40)) {
    problems.push(`labels: the browser knows U+${entry.codePoint.toString(16).toUpperCase()}, ` +
                  'which docs/security.md lists under "Newer Unicode"');
  }
}

urlFigures(urls, urlsCurl, '');
// The mutated rows are counted by the steps that refuse URL texts, so that a step that refuses
// none of them shows.
urlFigures(mutations, mutationsCurl, 'table rows mutated: ', false,
           [...new Set([...urls.refused.keys(), ...mutations.refused.keys()])].sort((a, b) => a - b));
figure('allow-list entries drawn', entries.drawn);
figure('refused by `listedHost`', entries.refused);
figure('let through wrongly', entries.wrong.length);
figure('code points alone as an ASCII-form label below `.de`', labels.scanned);
figure('labels: of those, a browser refuses or reads another name', labels.browserDiffers);
figure('labels: of those, pass `listedHost`\'s label check', labels.passCheck);
figure('labels: listed by `listedHost`', labels.listed);
figure('labels: besides, of a newer Unicode than a browser\'s, which it refuses', labels.newer);
figure('labels: of those, listed by `listedHost`', labels.newerListed);

console.log(`seed ${seed}, Node.js ${process.version}${qtVersion ? `, Qt ${qtVersion}` : ''}`);
console.log(`  labels: decoded by the library: ${number(labels.decoded)}`);
for (const [label, value] of figures) console.log(`  ${label}: ${value}`);
printRun(urls, urlsCurl, 'URL texts');
printRun(mutations, mutationsCurl, 'table rows mutated');
for (const entry of labels.shown) console.log(`label listed wrongly: ${JSON.stringify(entry)}`);
for (const entry of entries.wrong.slice(0, 40)) {
  console.log(`let through wrongly: ${JSON.stringify(entry)}`);
}

// The document's figures for this Qt version: the table under "## The differential check"
// headed "| | Qt 5 | Qt 6 |", a cell a number or "Qt 6.4: a<br>Qt 6.8: b", each key the first
// version it holds for.
function documentedFigures(version) {
  const [major] = version.split('.');
  const rows = section(doc, '## The differential check').filter((line) => line.startsWith('| '));
  const columns = rows[0]?.split('|').map((cell) => cell.trim());
  const column = columns?.indexOf(`Qt ${major}`) ?? -1;
  const documented = new Map();
  for (const row of rows.slice(1)) {
    const cells = row.split('|').map((cell) => cell.trim());
    documented.set(cells[1], cells[column]);
  }
  // A cell as the tables' JSON holds it: a string, or one value per version key.
  const cellOf = (text) => (text?.startsWith('Qt ')
    ? Object.fromEntries(text.split('<br>').map((part) => /^Qt ([0-9.]+): (.*)$/.exec(part))
      .filter(Boolean).map((match) => [match[1], match[2]]))
    : text);
  const atVersion = (text) => (text === undefined ? undefined : valueAt(cellOf(text), version));
  return column < 1 ? undefined : new Map([...documented].map(([label, cell]) => [label, atVersion(cell)]));
}

if (qtVersion && seed === defaults.seed && count === defaults.count) {
  const documented = documentedFigures(qtVersion);
  if (!documented) {
    problems.push(`docs/security.md has no figures table with a "Qt ${qtVersion.split('.')[0]}" column`);
  } else {
    for (const [label, value] of figures) {
      if (documented.get(label) !== value) {
        problems.push(`docs/security.md, figure "${label}" on Qt ${qtVersion}: documented ` +
                      `"${documented.get(label)}" but the check gives "${value}"`);
      }
    }
    for (const label of documented.keys()) {
      if (!figures.some(([printed]) => printed === label)) {
        problems.push(`docs/security.md, figure "${label}": the check gives no such figure`);
      }
    }
    console.log(`figures compared with docs/security.md for Qt ${qtVersion}: ${figures.length}`);
  }
}

console.log(`residue classes named in the document: ${[...named].join(', ') || 'none'}; ` +
            `inputs outside them read with another host: ${unexplained.length}`);
for (const entry of unexplained.slice(0, 40)) console.log(JSON.stringify(entry));
for (const problem of problems.slice(0, 40)) console.log(problem);
process.exit(unexplained.length === 0 && entries.wrong.length === 0 && labels.listed === 0 &&
             problems.length === 0 ? 0 : 1);
