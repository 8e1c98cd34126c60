// Runs host_scan (HostScan.cpp) in shards and reads each URL it writes, one the rule of
// docs/security.md accepts, with Node.js's URL class (the WHATWG URL Standard): a browser must
// read the host getHost() gives. Fails on any host that does not read back and on any such URL
// read with another host.
// Usage: node scan.mjs HOST_SCAN [--jobs=N] [host_scan's arguments...]
import { spawn } from 'node:child_process';
import { availableParallelism } from 'node:os';
import { createInterface } from 'node:readline';
import { domainToASCII } from 'node:url';
import { whatwgHost } from '../security/table.mjs';

const [scanner, ...rest] = process.argv.slice(2);
const jobsArg = rest.find((arg) => arg.startsWith('--jobs='));
const jobs = jobsArg ? Number(jobsArg.slice(7)) : Math.max(1, availableParallelism() - 1);
const scanArgs = rest.filter((arg) => !arg.startsWith('--jobs='));

// As in differential.mjs: the same bytes, the same IPv6 address, or the ASCII form of the name.
function endsInNumber(host) {
  const parts = host.split('.');
  if (parts.at(-1) === '' && parts.length > 1) parts.pop();
  const last = parts.at(-1);
  return /^[0-9]+$/.test(last) || /^0[xX][0-9A-Fa-f]*$/.test(last);
}
function sameHost(decided, read) {
  if (decided === read) return true;
  if (decided.includes(':')) return whatwgHost(`http://[${decided}]/`) === read;
  return !endsInNumber(decided) && domainToASCII(decided) === read;
}

const totals = {};
let readOther = 0;
let browserRefuses = 0;
const examples = [];

async function shard(index) {
  const child = spawn(scanner, [...scanArgs, `--shard=${index}/${jobs}`],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => { errors += chunk; });
  const exited = new Promise((resolve) => child.on('close', resolve));
  for await (const line of createInterface({ input: child.stdout, crlfDelay: Infinity })) {
    const tab = line.indexOf('\t');
    const host = line.slice(0, tab);
    const text = line.slice(tab + 1);
    const read = whatwgHost(text);
    if (read === 'rejects') {
      browserRefuses += 1;
    } else if (!sameHost(host, read)) {
      readOther += 1;
      if (examples.length < 20) examples.push(`${text}: getHost() ${host}, a browser ${read}`);
    }
  }
  const status = await exited;
  const lines = errors.trim().split('\n');
  const summary = JSON.parse(lines.pop());
  for (const [key, value] of Object.entries(summary)) totals[key] = (totals[key] ?? 0) + value;
  if (lines.length > 0) process.stderr.write(`${lines.join('\n')}\n`);
  return status;
}

const statuses = await Promise.all([...Array(jobs).keys()].map(shard));
const number = (n) => n.toLocaleString('en-US');
console.log(`code points ${number(totals.codePoints)}, texts ${number(totals.texts)}, ` +
  `valid URLs ${number(totals.valid)}`);
console.log(`  getHost() is Qt's host ${number(totals.asQt)}, Qt's host with '.' for its dots ` +
  `${number(totals.asQtWithDots)}, the ASCII form ${number(totals.asAscii)}`);
console.log(`  hosts that do not read back: ${number(totals.notReadBack)}`);
console.log(`  accepted by the rule ${number(totals.accepted)}: a browser reads another host ` +
  `${number(readOther)}, refuses toString() ${number(browserRefuses)}`);
for (const example of examples) console.log(`  ${example}`);
process.exit(statuses.some((s) => s !== 0) || readOther > 0 || totals.notReadBack > 0 ? 1 : 0);
