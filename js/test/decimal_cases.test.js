// SPDX-License-Identifier: MIT
// The decimal encodings every layer runs: the table named by
// SMC_FORMAT_DECIMAL_CASES (tests/encode_decimal_cases.txt in the
// checkout); skipped without it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';

import { SmcFormatError, parseType } from '../index.js';

const table = process.env.SMC_FORMAT_DECIMAL_CASES;
const skip = table ? false : 'SMC_FORMAT_DECIMAL_CASES names no table of decimal encodings';

test('the shared table of decimal encodings', { skip }, () => {
  const lines = readFileSync(table, 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'));
  assert.ok(lines.length > 1000);
  for (const line of lines) {
    const [code, orderName, text, result, bytes] = line.split('\t');
    const order = orderName === 'type' ? undefined : orderName;
    const type = parseType(code);
    const stored = (clamp) => {
      try {
        return Buffer.from(type.encode(text, { order, clamp })).toString('hex').toUpperCase();
      } catch (error) {
        if (!(error instanceof SmcFormatError)) {
          throw error;
        }
        return error.code;
      }
    };
    const expected = { NOT_A_NUMBER: 'NOT_A_NUMBER', BAD_TEXT: 'NOT_A_DECIMAL' }[result] ?? bytes;
    assert.equal(stored(true), expected, line);
    assert.equal(stored(false), result === 'CLAMPED' ? 'OUT_OF_RANGE' : expected, line);
  }
});
