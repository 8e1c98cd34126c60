// The differential check of docs/security.md's rule: generated inputs through the library and
// the rule (security_confusion_inputs) and through Node.js's URL class (the WHATWG URL
// Standard). An input the rule accepts, whose toString() a WHATWG parser reads with another
// host than getHost(), fails the check unless one of its classes is one that the document
// names under "### Residue" (a list of "- `class`: why"). With --curl=READER (security_curl_column), the accepted inputs whose
// toString() is a wire form go through libcurl's curl_url() as well, under the same terms.
// Usage: node differential.mjs GENERATOR docs/security.md [--curl=READER] [SEED [COUNT]]
import { execFileSync } from 'node:child_process';
import { domainToASCII } from 'node:url';
import { section, whatwgHost } from './table.mjs';

const curlOption = process.argv.find((arg) => arg.startsWith('--curl='));
const [generator, doc, seed = '20261224', count = '100000'] = process.argv
  .slice(2)
  .filter((arg) => arg !== curlOption);

// The WHATWG URL Standard's "ends in a number" check: such a host is parsed as IPv4.
function endsInNumber(host) {
  const parts = host.split('.');
  if (parts.at(-1) === '' && parts.length > 1) parts.pop();
  const last = parts.at(-1);
  return /^[0-9]+$/.test(last) || /^0[xX][0-9A-Fa-f]*$/.test(last);
}

// The browser reads the host the application decided on: the same bytes, the same IPv6
// address, or the ASCII form of the same name.
function sameHost(decided, read) {
  if (decided === read) return true;
  if (decided.includes(':')) return whatwgHost(`http://[${decided}]/`) === read;
  return !endsInNumber(decided) && domainToASCII(decided) === read;
}

const named = new Set(
  section(doc, '### Residue')
    .map((line) => /^- `([a-z0-9-]+)`/.exec(line))
    .filter(Boolean)
    .map((match) => match[1]));

const entries = execFileSync(generator, [seed, count], { maxBuffer: 1 << 30, encoding: 'utf8' })
  .split('\n')
  .filter(Boolean)
  .map((line) => JSON.parse(line));

const refusedBySteps = new Map();
const residue = new Map();
const unexplained = [];
let accepted = 0;
let same = 0;
let rejected = 0;
let rawDiffers = 0;
// Per class of input (an input counts in each of its classes): generated, accepted, read with
// the same host, rejected by the WHATWG parser, read with another host.
const byClass = new Map();
function countClasses(entry, field) {
  for (const name of entry.classes) {
    if (!byClass.has(name)) {
      byClass.set(name, { generated: 0, accepted: 0, same: 0, rejected: 0, other: 0 });
    }
    byClass.get(name)[field] += 1;
  }
}
for (const entry of entries) {
  countClasses(entry, 'generated');
  if (entry.step !== 0) {
    refusedBySteps.set(entry.step, (refusedBySteps.get(entry.step) ?? 0) + 1);
    continue;
  }
  accepted += 1;
  countClasses(entry, 'accepted');
  if (!sameHost(entry.host, whatwgHost(entry.input))) rawDiffers += 1;
  const read = whatwgHost(entry.text);
  if (read === 'rejects') {
    rejected += 1;
    countClasses(entry, 'rejected');
  } else if (sameHost(entry.host, read)) {
    same += 1;
    countClasses(entry, 'same');
  } else {
    countClasses(entry, 'other');
    const kind = entry.classes.join('+');
    residue.set(kind, (residue.get(kind) ?? 0) + 1);
    if (!entry.classes.some((name) => named.has(name))) unexplained.push({ ...entry, read });
  }
}

// libcurl's host as security_curl_column writes it: brackets around IPv6, and no zone.
function sameHostForCurl(decided, read) {
  if (read === 'empty') return decided === '';
  if (decided.includes(':')) return read === `[${decided.replace(/%.*$/, '')}]`;
  return decided === read;
}

let curl;
if (curlOption) {
  const wireForms = entries.filter((e) => e.step === 0 && e.wire);
  const hosts = execFileSync(curlOption.slice('--curl='.length), ['-'], {
    input: wireForms.map((e) => e.text).join('\n') + '\n',
    maxBuffer: 1 << 30,
    encoding: 'utf8',
  }).split('\n');
  curl = { inputs: wireForms.length, same: 0, rejected: 0, residue: new Map() };
  wireForms.forEach((entry, i) => {
    if (hosts[i] === 'rejects') {
      curl.rejected += 1;
    } else if (sameHostForCurl(entry.host, hosts[i])) {
      curl.same += 1;
    } else {
      const kind = entry.classes.join('+');
      curl.residue.set(kind, (curl.residue.get(kind) ?? 0) + 1);
      if (!entry.classes.some((name) => named.has(name))) {
        unexplained.push({ ...entry, curlRead: hosts[i] });
      }
    }
  });
}

console.log(`seed ${seed}: ${entries.length} inputs, ${accepted} accepted by the rule`);
console.log(`  refused by step: ${[...refusedBySteps].sort((a, b) => a[0] - b[0])
  .map(([step, n]) => `${step}: ${n}`).join(', ')}`);
console.log(`  of the accepted: ${same} read by a WHATWG parser with the same host, ` +
            `${rejected} rejected by it, ${accepted - same - rejected} read with another host`);
console.log(`  had the raw input been handed on: ${rawDiffers} read with another host`);
console.log('  class: generated, accepted, same host, rejected by the WHATWG parser, other host');
for (const [name, n] of [...byClass].sort()) {
  console.log(`    ${name}: ${n.generated}, ${n.accepted}, ${n.same}, ${n.rejected}, ${n.other}`);
}
for (const [kind, n] of residue) console.log(`  read with another host, classes ${kind}: ${n}`);
if (curl) {
  console.log(`  accepted with a wire-form toString(): ${curl.inputs}; libcurl reads ${curl.same} ` +
              `with the same host, rejects ${curl.rejected}, reads ` +
              `${curl.inputs - curl.same - curl.rejected} with another host`);
  for (const [kind, n] of curl.residue) {
    console.log(`  read by libcurl with another host, classes ${kind}: ${n}`);
  }
}
console.log(`residue classes named in the document: ${[...named].join(', ') || 'none'}; ` +
            `inputs outside them read with another host: ${unexplained.length}`);
for (const entry of unexplained.slice(0, 40)) console.log(JSON.stringify(entry));
process.exit(unexplained.length === 0 ? 0 : 1);
