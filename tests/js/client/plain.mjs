// SPDX-License-Identifier: MIT
// A plain script that imports the installed package.
import { decodeMany, parseType } from 'smc-format';

const fan = parseType('fpe2');
console.log(fan.decode([0x1f, 0x40]), Array.from(decodeMany('ui16', [0x34, 0x12], 'lsb')).join(','));
