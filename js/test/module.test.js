// SPDX-License-Identifier: MIT
// The WebAssembly module needs nothing from its host: it instantiates with
// an empty import object and exports the library's functions.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { moduleDigits } from '../smc_format_wasm.js';

test('the module imports nothing and exports the library', async () => {
  const bytes = Uint8Array.from(moduleDigits.match(/../g), (pair) => parseInt(pair, 16));
  const module = await WebAssembly.compile(bytes);
  assert.deepEqual(WebAssembly.Module.imports(module), []);
  const { exports } = await WebAssembly.instantiate(module, {});
  for (const name of ['smc_value_type_parse', 'smc_value_decode_ordered', 'smc_value_encode_ordered', 'smc_value_decode_many_float']) {
    assert.equal(typeof exports[name], 'function', name);
  }
  assert.ok(exports.memory instanceof WebAssembly.Memory);
});
