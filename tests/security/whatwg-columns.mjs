// The WHATWG columns of docs/security.md's tables, read by Node.js's URL class (the WHATWG URL
// Standard): the host of each input, and of each toString() the table gives on either Qt
// major; the host of each allow-list entry, and of what listedHost() makes of it. Usage: node whatwg-columns.mjs docs/security.md
import { columns, tableRows, valueOnQtMajor, whatwgHost } from './table.mjs';

let checked = 0;
let wrong = 0;
function check(what, documented, actual) {
  checked += 1;
  if (documented !== actual) {
    wrong += 1;
    console.log(`docs/security.md, ${what}: documented "${documented}" but reads "${actual}"`);
  }
}

for (const row of tableRows(process.argv[2])) {
  const input = row[columns.input].trim();
  if (row.length !== columns.count) {
    check(`${input}: cells`, String(columns.count), String(row.length));
    continue;
  }
  check(`${input}, host of the input`, valueOnQtMajor(row[columns.whatwgHostOfInput], 5),
        whatwgHost(valueOnQtMajor(row[columns.input], 5)));
  for (const major of [5, 6]) {
    const text = valueOnQtMajor(row[columns.text], major);
    const documented = valueOnQtMajor(row[columns.whatwgHostOfText], major);
    check(`${input} on Qt ${major}, host of toString()`, documented,
          text === undefined ? undefined : whatwgHost(text));
  }
}
// Allow-list entries: | entry | listedHost() | host of the entry | host of listedHost() | why |
for (const row of tableRows(process.argv[2], '## Allow-list entries')) {
  const entry = valueOnQtMajor(row[0], 5);
  check(`${row[0].trim()}, host of the entry`, valueOnQtMajor(row[2], 5),
        whatwgHost(`https://${entry}/`));
  for (const major of [5, 6]) {
    const listed = valueOnQtMajor(row[1], major);
    check(`${row[0].trim()} on Qt ${major}, host of listedHost()`, valueOnQtMajor(row[3], major),
          listed === undefined ? undefined : whatwgHost(`https://${listed}/`));
  }
}
console.log(`${checked} claims checked, ${wrong} wrong (Node.js ${process.version})`);
process.exit(checked > 0 && wrong === 0 ? 0 : 1);
