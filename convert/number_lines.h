/* SPDX-License-Identifier: MIT */
// The usual lines of a dump's numeric keys, read the quick way: most lines
// of a dump are KEY TYPE BYTES, or a listing's KEY  [TYPE]  ... (bytes HH
// HH ...), with single blanks and a numeric type, and each is read where
// its parts stand, its characters checked a word at a time, its type found
// by its code. dump.cpp reads every other line; read inlines this one.

#ifndef SMC_CONVERT_NUMBER_LINES_H
#define SMC_CONVERT_NUMBER_LINES_H

#include "characters.h"
#include "dump.h"
#include "hex.h"
#include "type_facts.h"

#include <smc_format.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace smc_convert {

// A usual line of a numeric key, read the quick way: its parts where they
// are, its type's facts as looked up on an earlier line.
struct number_line {
    const char *key;         // its four characters
    const type_facts *facts; // in the type's own order; its name is the type as written
    std::uint64_t raw;
    std::uint8_t bytes[sizeof(std::uint64_t)]; // the type's size of them, as delivered
};

// Whether each byte of `word` (a 32- or 64-bit one) lies from that of
// `lowest` at its place (at most 0x80) to '~': every byte checked at once,
// a borrow or carry between bytes starting only at a byte that is out of
// range itself.
template <typename Word> constexpr Word each_byte_of = static_cast<Word>(~Word{0}) / 0xFF;
constexpr std::uint64_t each_byte = each_byte_of<std::uint64_t>;
template <typename Word> constexpr bool bytes_within(Word word, Word lowest) {
    constexpr Word each = each_byte_of<Word>;
    constexpr Word high_bits = 0x80 * each;
    const Word below = (word - lowest) & ~word & high_bits;
    const Word above = ((word + (127 - '~') * each) | word) & high_bits;
    return (below | above) == 0;
}

// Whether each of the four characters at `text` is printable and no blank,
// '!' to '~', as a key's must be.
[[gnu::always_inline]] inline bool is_key_word(const char *text) {
    std::uint32_t word = 0;
    std::memcpy(&word, text, sizeof word);
    return bytes_within(word, '!' * each_byte_of<std::uint32_t>);
}

// The eight characters at `text` as a word, the first in its lowest byte.
[[gnu::always_inline]] inline std::uint64_t characters_word(const char *text) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The numeric types kept in known_types, by their codes' four characters
// as a number: the type of a usual line is found with one look (two at
// most) at its four characters where they stand (see read_number_line).
// Each has two slots; a third code with the same two is found the long way.
struct numeric_code {
    std::uint32_t code; // 0 for a free slot, which no code is
    const type_facts *facts;
};
constexpr std::size_t numeric_code_slots = 256;
extern numeric_code numeric_codes[numeric_code_slots];

[[gnu::always_inline]] inline std::uint32_t code_word(const char *code) {
    std::uint32_t word = 0;
    std::memcpy(&word, code, sizeof word);
    return word;
}

[[gnu::always_inline]] inline std::size_t numeric_code_slot(std::uint32_t code) {
    return (code * 0x9E3779B1U) >> 24;
}

// The numeric type whose code is the four characters at `code` (a
// three-character code's blank included), which the run has named before,
// when the key's bytes come in the type's own order; nullptr for any
// other (a type new to the run takes the long way, which keeps it).
[[gnu::always_inline]] inline const type_facts *
known_numeric_type(const read_options &options, const char *key, const char *code) {
    const std::uint32_t word = code_word(code);
    const std::size_t slot = numeric_code_slot(word);
    const type_facts *facts = nullptr;
    if (numeric_codes[slot].code == word) {
        facts = numeric_codes[slot].facts;
    } else if (numeric_codes[slot ^ 1].code == word) {
        facts = numeric_codes[slot ^ 1].facts;
    } else {
        return nullptr;
    }
    if (options.order_count != 0 &&
        order_of_key(options, std::string_view(key, key_length)) != SMC_BYTE_ORDER_OF_TYPE) {
        return nullptr;
    }
    return facts;
}

// `size` bytes as pairs of digits with one blank between each, at `pairs`,
// into `bytes`, which has room for eight, the rest of them zero, and as one
// number, the first byte the least significant, into *first_lowest: each
// pair and blank where it must be, without a loop, and the bytes stored
// as that one number.
template <std::size_t... index>
[[gnu::always_inline]] inline bool read_spaced_pairs_of(const char *pairs, std::uint8_t *bytes,
                                                        std::uint64_t *first_lowest,
                                                        std::index_sequence<index...>) {
    constexpr std::size_t size = sizeof...(index);
    const unsigned values[size] = {hex_pair_value(pairs + 3 * index)...};
    const unsigned read = (0U | ... | values[index]);
    const unsigned blanks =
        (0U | ... |
         (index + 1 < size ? static_cast<unsigned char>(pairs[3 * index + 2]) ^ unsigned{' '}
                           : 0U));
    const std::uint64_t word =
        (std::uint64_t{0} | ... |
         (std::uint64_t{static_cast<std::uint8_t>(values[index])} << (8 * index)));
    std::uint64_t stored = word;
    if constexpr (std::endian::native == std::endian::big) {
        stored = __builtin_bswap64(stored);
    }
    std::memcpy(bytes, &stored, sizeof stored);
    *first_lowest = word;
    return ((read & not_a_digit) | blanks) == 0;
}

// A numeric type's size of bytes (1, 2, 4 or 8) at `pairs`, which hold
// them with nothing else: see read_spaced_pairs_of.
[[gnu::always_inline]] inline bool read_spaced_pairs(const char *pairs, std::size_t size,
                                                     std::uint8_t *bytes,
                                                     std::uint64_t *first_lowest) {
    switch (size) {
    case 1:
        return read_spaced_pairs_of(pairs, bytes, first_lowest, std::make_index_sequence<1>{});
    case 2:
        return read_spaced_pairs_of(pairs, bytes, first_lowest, std::make_index_sequence<2>{});
    case 4:
        return read_spaced_pairs_of(pairs, bytes, first_lowest, std::make_index_sequence<4>{});
    case 8:
        return read_spaced_pairs_of(pairs, bytes, first_lowest, std::make_index_sequence<8>{});
    default:
        return false;
    }
}

// The number_line of a line that split_usual_fields takes, with its type's
// size of bytes.
[[gnu::always_inline]] inline bool read_fields_number(const read_options &options,
                                                      std::string_view line, number_line *key) {
    // The key's characters checked as a word; the type's are those of
    // its code.
    if (!(line[4] == ' ' && line[9] == ' ' && line[0] != '[' && is_key_word(line.data()))) {
        return false;
    }
    const type_facts *const facts = known_numeric_type(options, line.data(), line.data() + 5);
    // One blank between the bytes, none after the last.
    if (facts == nullptr || line.size() != 9 + 3 * facts->size ||
        !read_spaced_pairs(line.data() + 10, facts->size, key->bytes, &key->raw)) {
        return false;
    }
    key->key = line.data();
    key->facts = facts;
    return true;
}

// The number_line of a line that split_usual_listing takes, with its
// type's size of bytes, one blank between each, and none around them
// inside the parentheses.
[[gnu::always_inline]] inline bool read_listing_number(const read_options &options,
                                                       std::string_view line, number_line *key) {
    constexpr std::size_t opening_size = 7; // "(bytes "
    const char *const text = line.data();
    const char *const end = text + line.size();
    if (!(line.size() > 22 && text[4] == ' ' && text[5] == ' ' && text[6] == '[' &&
          text[11] == ']' && text[12] == ' ' && text[13] == ' ' && !is_blank(text[14]) &&
          end[-1] == ')' && is_key_word(text))) {
        return false;
    }
    // The type's characters are those of its code; the rest of the line
    // is checked below.
    const type_facts *const facts = known_numeric_type(options, text, text + 7);
    if (facts == nullptr) {
        return false;
    }
    // The bytes' parentheses end the line, their size known from the type's:
    // the last '(' of the line, which is where the long way finds them too
    // (it tries the first, which holds no pairs unless it is the last).
    const std::size_t bytes_size = opening_size + 3 * facts->size;
    if (line.size() < 14 + bytes_size) {
        return false;
    }
    const char *const at = text + 14;
    const char *const open = end - bytes_size;
    if (std::memcmp(open, "(byt", 4) != 0 || std::memcmp(open + 3, "tes ", 4) != 0 ||
        (open != at && !is_blank(open[-1])) ||
        !read_spaced_pairs(open + opening_size, facts->size, key->bytes, &key->raw)) {
        return false;
    }
    key->key = text;
    key->facts = facts;
    return true;
}

// Reads `line` into *key when it is a usual line of a numeric key:
// KEY TYPE BYTES with single blanks, or a listing's KEY  [TYPE]  [VALUE
// ](bytes HH HH ...) with single blanks in the parentheses; a key of four
// printable characters other than blanks; a numeric type that an earlier
// line of the run named, with exactly its size of bytes; and no --order
// for the key. parse_dump_key reads such a line the same. False, with
// nothing decided, for any other line, which parse_dump_key must read.
// Builds for size take every line the long way.
[[gnu::always_inline]] inline bool read_number_line(const read_options &options,
                                                    std::string_view line, number_line *key) {
#ifndef __OPTIMIZE_SIZE__
    // A listing's key is followed by two blanks, the first layout's by one.
    // The bytes are read as one number, the first the least significant,
    // and turned round for a type read most significant first.
    if (line.size() > 10 && (line[5] == ' ' ? read_listing_number(options, line, key)
                                            : read_fields_number(options, line, key))) {
        if (!key->facts->least_significant_first) {
            key->raw = __builtin_bswap64(key->raw) >> (64 - 8 * key->facts->size);
        }
        return true;
    }
#else
    (void)options;
    (void)line;
    (void)key;
#endif
    return false;
}

} // namespace smc_convert

#endif // SMC_CONVERT_NUMBER_LINES_H
