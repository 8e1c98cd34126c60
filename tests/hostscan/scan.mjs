// Runs host_scan (HostScan.cpp) in shards and reads each URL it writes, one the rule of
// docs/security.md accepts, with Node.js's URL class (the WHATWG URL Standard): a browser must
// read the host getHost() gives. Fails on any host that does not read back and on any such URL
// read with another host. Each accepted pair of host and text is written once per code point.
// Usage: node scan.mjs HOST_SCAN [--jobs=N] [host_scan's arguments...]
import { spawn } from 'node:child_process';
import { availableParallelism } from 'node:os';
import { isMainThread, parentPort, Worker, workerData } from 'node:worker_threads';
import { createInterface } from 'node:readline';
import { domainToUnicode } from 'node:url';
import { sameHost, whatwgHost } from '../security/table.mjs';

const [scanner, ...rest] = process.argv.slice(2);
const jobsArg = rest.find((arg) => arg.startsWith('--jobs='));
const jobs = jobsArg ? Number(jobsArg.slice(7)) : Math.max(1, availableParallelism() - 1);
const scanArgs = rest.filter((arg) => !arg.startsWith('--jobs='));


// Where Qt 5's IDNA 2003 and a browser's UTS #46 map a name differently, and getHost() gives
// Qt's reading: the deviation characters (ß, ς, ZWNJ, ZWJ), which IDNA 2003 maps and browsers
// keep, and the 41 capitals without a lower case in Unicode 3.2 (U+04C0, U+10A0 to U+10C5,
// U+2132, U+2183), which IDNA 2003 keeps and browsers lower-case. The rule's step 7 refuses
// the capitals on Qt 5; any other code point fails the scan.
// Also the capital sharp s (U+1E9E), which UTS #46 maps to ß from Unicode 15.1 on, as Qt 6.8
// does, and to ss before, as Node.js 20's tables do: the browser of the scan is older than Qt.
function idna2003Kind(point) {
  if ([0xDF, 0x3C2, 0x200C, 0x200D].includes(point)) return 'deviation';
  if (point === 0x1E9E) return 'sharpS';
  if (point === 0x4C0 || (point >= 0x10A0 && point <= 0x10C5) || point === 0x2132 ||
      point === 0x2183) return 'capital';
  return 'other';
}
const kindNames = {
  deviation: 'deviation characters (IDNA 2003 maps them, browsers keep them)',
  capital: 'the 41 capitals IDNA 2003 keeps (refused by the rule\'s step 7 on Qt 5)',
  sharpS: 'the capital sharp s (UTS #46 of Unicode 15.1 maps it to ß, older tables to ss)',
  other: 'any other code point',
};

// Each shard is read by a worker thread of its own: the WHATWG parser is the slow part.
async function shard(index) {
  const child = spawn(scanner, [...scanArgs, `--shard=${index}/${jobs}`],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = new Promise((resolve) => child.on('close', resolve));
  const result = { lines: 0, readOther: 0, byKind: {}, points: {}, browserRefuses: 0, examples: [] };
  for await (const line of createInterface({ input: child.stdout, crlfDelay: Infinity })) {
    const [host, text, input, point] = line.split('\t');
    result.lines += 1;
    const read = whatwgHost(text);
    if (read === 'rejects') {
      result.browserRefuses += 1;
    } else if (!sameHost(host, read)) {
      result.readOther += 1;
      if (result.examples.length < 20) {
        result.examples.push(`${text}: getHost() ${host}, a browser ${read}`);
      }
    } else {
      // getHost() must be the name a browser reads as it shows it, not only one it maps to it
      // (aႠ.de, which a browser reads as aⴀ.de), and the host a browser reads from the text
      // itself, where it reads one, must be that too.
      const readInput = whatwgHost(input);
      const shown = host.includes(':') || !/[^\x00-\x7F]/.test(host) ? read : domainToUnicode(read);
      if ((readInput !== 'rejects' && readInput !== read) || shown !== host) {
        const kind = idna2003Kind(Number(point));
        result.byKind[kind] = (result.byKind[kind] ?? 0) + 1;
        result.points[kind] ??= [];
        if (!result.points[kind].includes(point)) result.points[kind].push(point);
        if (kind === 'other' && result.examples.length < 20) {
          result.examples.push(`${input}: a browser ${readInput}, and ${read} from ${text}`);
        }
      }
    }
  }
  result.status = await exited;
  const lines = errors.trim().split('\n');
  result.summary = JSON.parse(lines.pop());
  result.messages = lines;
  return result;
}

if (!isMainThread) {
  parentPort.postMessage(await shard(workerData));
} else {
  const results = await Promise.all([...Array(jobs).keys()].map((index) => new Promise(
    (resolve, reject) => {
      const worker = new Worker(new URL(import.meta.url), { workerData: index, argv: process.argv.slice(2) });
      worker.on('message', resolve);
      worker.on('error', reject);
    })));
  const totals = {};
  let readOther = 0;
  let lines = 0;
  const byKind = {};
  const points = {};
  let browserRefuses = 0;
  const examples = [];
  for (const result of results) {
    for (const [key, value] of Object.entries(result.summary)) totals[key] = (totals[key] ?? 0) + value;
    if (result.messages.length > 0) process.stderr.write(`${result.messages.join('\n')}\n`);
    readOther += result.readOther;
    lines += result.lines;
    for (const [kind, n] of Object.entries(result.byKind)) byKind[kind] = (byKind[kind] ?? 0) + n;
    for (const [kind, list] of Object.entries(result.points)) {
      points[kind] = [...new Set([...(points[kind] ?? []), ...list])];
    }
    browserRefuses += result.browserRefuses;
    examples.push(...result.examples);
  }
  const number = (n) => n.toLocaleString('en-US');
  console.log(`code points ${number(totals.codePoints)}, texts ${number(totals.texts)}, ` +
    `valid URLs ${number(totals.valid)}`);
  console.log(`  getHost() is Qt's host ${number(totals.asQt)}, Qt's host with '.' for its dots ` +
    `${number(totals.asQtWithDots)}, the ASCII form ${number(totals.asAscii)}`);
  console.log(`  hosts that do not read back: ${number(totals.notReadBack)}`);
  console.log(`  accepted by the rule ${number(totals.accepted)}, of which distinct ` +
    `${number(lines)}: a browser reads another host ${number(readOther)}, refuses toString() ` +
    `${number(browserRefuses)}`);
  const hex = (list) => list.map(Number).sort((a, b) => a - b)
    .map((p) => `U+${p.toString(16).toUpperCase().padStart(4, '0')}`).join(' ');
  console.log('  of those a browser reads, toString() with another host than the text or a host ' +
    'it shows otherwise than getHost():');
  for (const kind of ['deviation', 'capital', 'sharpS', 'other']) {
    console.log(`    ${kindNames[kind]}: ${number(byKind[kind] ?? 0)} URLs` +
      (points[kind] ? `, code points ${hex(points[kind])}` : ''));
  }
  for (const example of examples.slice(0, 20)) console.log(`  ${example}`);
  const failed = results.some((r) => r.status !== 0) || readOther > 0 || (byKind.other ?? 0) > 0 ||
    totals.notReadBack > 0;
  process.exit(failed ? 1 : 0);
}
