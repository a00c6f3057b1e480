// SPDX-License-Identifier: MIT
// Where the module cannot be compiled synchronously, as on a browser's
// main thread, the package compiles it in the background: its functions
// say so until `ready` settles, and then work.
import assert from 'node:assert/strict';
import { test } from 'node:test';

test('the module compiled in the background', async () => {
  const synchronous = WebAssembly.Module;
  WebAssembly.Module = function refused() {
    throw new RangeError('WebAssembly.Module is disallowed on the main thread');
  };
  let late;
  try {
    late = await import('../index.js?compiled-in-the-background');
  } finally {
    WebAssembly.Module = synchronous;
  }
  assert.throws(() => late.parseType('sp78'), { message: /not loaded yet: await ready first/ });
  await late.ready;
  assert.equal(late.parseType('sp78').decode([0x1e, 0x80]), 30.5);
  assert.equal(late.valueTypes().length, 40);
});

test('another error of compiling is not taken for a refusal', async () => {
  const synchronous = WebAssembly.Module;
  WebAssembly.Module = function broken() {
    throw new WebAssembly.CompileError('broken');
  };
  try {
    await assert.rejects(import('../index.js?broken'), WebAssembly.CompileError);
  } finally {
    WebAssembly.Module = synchronous;
  }
});
