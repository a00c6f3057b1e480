// SPDX-License-Identifier: MIT
// node docs_examples.mjs PAGE PACKAGE WORK_DIR: runs every js block of
// PAGE with the package folder PACKAGE in place of 'smc-format', and checks
// that each line it prints is what the comment of its console.log says.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [page, packageDir, workDir] = process.argv.slice(2);
const index = pathToFileURL(join(packageDir, 'index.js')).href;
mkdirSync(workDir, { recursive: true });
const blocks = [...readFileSync(page, 'utf8').matchAll(/```js\n(.*?)```/gs)].map((match) => match[1]);
assert.ok(blocks.length > 0, `${page} has no js block`);
blocks.forEach((block, number) => {
  const script = join(workDir, `example${number}.mjs`);
  writeFileSync(script, block.replaceAll("from 'smc-format'", `from '${index}'`));
  const printed = execFileSync(process.execPath, [script], { encoding: 'utf8' }).trimEnd().split('\n');
  // "console.log(...); // 30.5": each call prints a line; one with a
  // comment prints the comment.
  const calls = [...block.matchAll(/^\s*console\.log\(.*\);(?: \/\/ (.*))?$/gm)].map((match) => match[1]);
  calls.forEach((comment, line) => {
    if (comment !== undefined) {
      assert.equal(printed[line], comment, `${page}, example ${number + 1}, line ${line + 1}`);
    }
  });
});
console.log(`${blocks.length} examples ran`);
