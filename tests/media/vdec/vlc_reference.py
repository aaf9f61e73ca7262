#!/usr/bin/env python3
"""Builds the video decoder's VLC lookup tables from the code lists of
ISO/IEC 11172-2 Annex B, independently of the decoder, and prints one line
per table: its name and its entries in decimal."""

# macroblock_address_increment (code -> increment; 34 stuffing, 35 escape)
INCREMENT = {
    "1": 1, "011": 2, "010": 3, "0011": 4, "0010": 5, "00011": 6, "00010": 7,
    "0000111": 8, "0000110": 9, "00001011": 10, "00001010": 11, "00001001": 12,
    "00001000": 13, "00000111": 14, "00000110": 15, "0000010111": 16,
    "0000010110": 17, "0000010101": 18, "0000010100": 19, "0000010011": 20,
    "0000010010": 21, "00000100011": 22, "00000100010": 23, "00000100001": 24,
    "00000100000": 25, "00000011111": 26, "00000011110": 27, "00000011101": 28,
    "00000011100": 29, "00000011011": 30, "00000011010": 31, "00000011001": 32,
    "00000011000": 33, "00000001111": 34, "00000001000": 35,
}

Q, F, B, P, I = 0x10, 0x08, 0x04, 0x02, 0x01
TYPE_I = {"1": I, "01": Q | I}
TYPE_P = {"1": F | P, "01": P, "001": F, "00011": I, "00010": Q | F | P,
          "00001": Q | P, "000001": Q | I}
TYPE_B = {"10": F | B, "11": F | B | P, "010": B, "011": B | P, "0010": F,
          "0011": F | P, "00011": I, "00010": Q | F | B | P, "000011": Q | F | P,
          "000010": Q | B | P, "000001": Q | I}

# coded_block_pattern -> code (the MPEG-2 code of pattern 0 left out)
PATTERN = {
    60: "111", 4: "1101", 8: "1100", 16: "1011", 32: "1010", 12: "10011",
    48: "10010", 20: "10001", 40: "10000", 28: "01111", 44: "01110", 52: "01101",
    56: "01100", 1: "01011", 61: "01010", 2: "01001", 62: "01000", 24: "001111",
    36: "001110", 3: "001101", 63: "001100", 5: "0010111", 9: "0010110",
    17: "0010101", 33: "0010100", 6: "0010011", 10: "0010010", 18: "0010001",
    34: "0010000", 7: "00011111", 11: "00011110", 19: "00011101", 35: "00011100",
    13: "00011011", 49: "00011010", 21: "00011001", 41: "00011000", 14: "00010111",
    50: "00010110", 22: "00010101", 42: "00010100", 15: "00010011", 51: "00010010",
    23: "00010001", 43: "00010000", 25: "00001111", 37: "00001110", 26: "00001101",
    38: "00001100", 29: "00001011", 45: "00001010", 53: "00001001", 57: "00001000",
    30: "00000111", 46: "00000110", 54: "00000101", 58: "00000100", 31: "000000111",
    47: "000000110", 55: "000000101", 59: "000000100", 27: "000000011",
    39: "000000010",
}

# motion_code magnitude -> code without its sign bit (0 has none)
MOTION = {
    0: "1", 1: "01", 2: "001", 3: "0001", 4: "000011", 5: "0000101", 6: "0000100",
    7: "0000011", 8: "000001011", 9: "000001010", 10: "000001001",
    11: "0000010001", 12: "0000010000", 13: "0000001111", 14: "0000001110",
    15: "0000001101", 16: "0000001100",
}

DC_LUMA = ["100", "00", "01", "101", "110", "1110", "11110", "111110", "1111110",
           "11111110", "111111110", "111111111"]
DC_CHROMA = ["00", "01", "10", "110", "1110", "11110", "111110", "1111110",
             "11111110", "111111110", "1111111110", "1111111111"]

# dct_coeff_next: (run, level) -> code without its sign bit
DCT = {
    (1, 1): "011", (0, 2): "0100", (2, 1): "0101", (0, 3): "00101", (3, 1): "00111",
    (4, 1): "00110", (1, 2): "000110", (5, 1): "000111", (6, 1): "000101",
    (7, 1): "000100", (0, 4): "0000110", (2, 2): "0000100", (8, 1): "0000111",
    (9, 1): "0000101", (0, 5): "00100110", (0, 6): "00100001", (1, 3): "00100101",
    (3, 2): "00100100", (10, 1): "00100111", (11, 1): "00100011", (12, 1): "00100010",
    (13, 1): "00100000", (0, 7): "0000001010", (1, 4): "0000001100",
    (2, 3): "0000001011", (4, 2): "0000001111", (5, 2): "0000001001",
    (14, 1): "0000001110", (15, 1): "0000001101", (16, 1): "0000001000",
    (0, 8): "000000011101", (0, 9): "000000011000", (0, 10): "000000010011",
    (0, 11): "000000010000", (1, 5): "000000011011", (2, 4): "000000010100",
    (3, 3): "000000011100", (4, 3): "000000010010", (6, 2): "000000011110",
    (7, 2): "000000010101", (8, 2): "000000010001", (17, 1): "000000011111",
    (18, 1): "000000011010", (19, 1): "000000011001", (20, 1): "000000010111",
    (21, 1): "000000010110", (0, 12): "0000000011010", (0, 13): "0000000011001",
    (0, 14): "0000000011000", (0, 15): "0000000010111", (1, 6): "0000000010110",
    (1, 7): "0000000010101", (2, 5): "0000000010100", (3, 4): "0000000010011",
    (5, 3): "0000000010010", (9, 2): "0000000010001", (10, 2): "0000000010000",
    (22, 1): "0000000011111", (23, 1): "0000000011110", (24, 1): "0000000011101",
    (25, 1): "0000000011100", (26, 1): "0000000011011",
    (0, 16): "00000000011111", (0, 17): "00000000011110", (0, 18): "00000000011101",
    (0, 19): "00000000011100", (0, 20): "00000000011011", (0, 21): "00000000011010",
    (0, 22): "00000000011001", (0, 23): "00000000011000", (0, 24): "00000000010111",
    (0, 25): "00000000010110", (0, 26): "00000000010101", (0, 27): "00000000010100",
    (0, 28): "00000000010011", (0, 29): "00000000010010", (0, 30): "00000000010001",
    (0, 31): "00000000010000", (0, 32): "000000000011000", (0, 33): "000000000010111",
    (0, 34): "000000000010110", (0, 35): "000000000010101", (0, 36): "000000000010100",
    (0, 37): "000000000010011", (0, 38): "000000000010010", (0, 39): "000000000010001",
    (0, 40): "000000000010000", (1, 8): "000000000011111", (1, 9): "000000000011110",
    (1, 10): "000000000011101", (1, 11): "000000000011100", (1, 12): "000000000011011",
    (1, 13): "000000000011010", (1, 14): "000000000011001",
    (1, 15): "0000000000010011", (1, 16): "0000000000010010",
    (1, 17): "0000000000010001", (1, 18): "0000000000010000",
    (6, 3): "0000000000010100", (11, 2): "0000000000011010",
    (12, 2): "0000000000011001", (13, 2): "0000000000011000",
    (14, 2): "0000000000010111", (15, 2): "0000000000010110",
    (16, 2): "0000000000010101", (27, 1): "0000000000011111",
    (28, 1): "0000000000011110", (29, 1): "0000000000011101",
    (30, 1): "0000000000011100", (31, 1): "0000000000011011",
}


def bits(index, width):
    return format(index, "0%db" % width)


def prefix_of(codes, window):
    """The (code, value) of `codes` that begins the window, or None."""
    found = [(c, v) for c, v in codes.items() if window.startswith(c)]
    assert len(found) <= 1, window
    return found[0] if found else None


def increment_entry(window, types, intra):
    hit = prefix_of(INCREMENT, window)
    if hit is None:
        return 0x0240
    code, value = hit
    if value >= 34:
        return value << 4 | 11
    rest = window[len(code):]
    if intra:
        type_bits, type_length = (I, 1) if rest[0] == "1" else (Q | I, 2)
        return type_bits << 10 | value << 4 | (len(code) + type_length)
    typed = prefix_of(types, rest)
    if typed is None:
        return value << 4 | len(code)
    return 0x8000 | typed[1] << 10 | value << 4 | (len(code) + len(typed[0]))


def increment_pair(first_width, second_width, types, intra):
    first = [0x0240 if bits(i, first_width).startswith("0000")
             else increment_entry(bits(i, first_width), types, intra)
             for i in range(1 << first_width)]
    second = [increment_entry("0000" + bits(i, second_width), types, intra)
              for i in range(1 << second_width)]
    return first, second


def type_table(types, width, leftover):
    table = []
    for i in range(1 << width):
        window = bits(i, width)
        hit = prefix_of(types, window)
        if hit is None:
            longer = [(c, v) for c, v in types.items() if c.startswith(window)]
            hit = longer[0] if leftover is None and longer else None
        table.append(leftover if hit is None else hit[1] << 8 | len(hit[0]))
    return table


def motion_codes():
    codes = {}
    for magnitude, code in MOTION.items():
        if magnitude == 0:
            codes[code] = 0
        else:
            codes[code + "0"] = magnitude
            codes[code + "1"] = -magnitude
    return codes


def motion_entry(window, codes):
    hit = prefix_of(codes, window)
    return 0x007F if hit is None else len(hit[0]) << 8 | (hit[1] & 0xFF)


def dc_table(codes, width, sizes):
    table = []
    for i in range(1 << width):
        window = bits(i, width)
        found = [(size, c) for size, c in enumerate(codes[:sizes]) if window.startswith(c)]
        if not found:
            # The all-ones index of the MPEG-1 tables reads as their largest size.
            assert window == "1" * width and sizes == 9, window
            found = [(8, codes[8])]
        size, code = found[0]
        table.append(size << 4 | len(code))
    return table


def dct1():
    codes = {c: rl for rl, c in DCT.items() if len(c) <= 8}
    table = []
    for i in range(128):
        window = bits(i, 8)
        if window.startswith("000001"):
            table.append(0x00064040)
            continue
        hit = prefix_of(codes, window)
        table.append(0 if hit is None else (len(hit[0]) + 1) << 16 | hit[1][1] << 8 | hit[1][0])
    return table


def long_table(length, first, count):
    table = [None] * count
    for (run, level), code in DCT.items():
        if len(code) == length:
            table[int(code, 2) - first] = level << 8 | run
    assert None not in table
    return table


def main():
    tables = {}
    tables["mba_i1"], tables["mba_i2"] = increment_pair(6, 8, TYPE_I, True)
    tables["mba_p1"], tables["mba_p2"] = increment_pair(5, 7, TYPE_P, False)
    tables["mba_b1"], tables["mba_b2"] = increment_pair(5, 7, TYPE_B, False)
    tables["mb_type_p"] = type_table(TYPE_P, 5, None)
    tables["mb_type_b"] = type_table(TYPE_B, 6, 0x1F00)
    motion = motion_codes()
    tables["motion1"] = [0x007F if i < 2 else motion_entry(bits(i, 5), motion) for i in range(32)]
    tables["motion2"] = [motion_entry("0000" + bits(i, 7), motion) for i in range(128)]
    cbp = {code: pattern for pattern, code in PATTERN.items()}
    tables["cbp"] = []
    for i in range(512):
        hit = prefix_of(cbp, bits(i, 9))
        tables["cbp"].append(0 if hit is None else (hit[1] | (hit[1] & 3) << 6) << 8 | len(hit[0]))
    tables["dc_luma7"] = dc_table(DC_LUMA, 7, 9)
    tables["dc_chroma7"] = dc_table(DC_CHROMA, 7, 9)
    tables["dc_luma10"] = dc_table(DC_LUMA, 10, 12)
    tables["dc_chroma10"] = dc_table(DC_CHROMA, 10, 12)
    tables["dct1"] = dct1()
    tables["long10"] = long_table(10, 8, 8)
    for length in (12, 13, 14, 15, 16):
        tables["long%d" % length] = long_table(length, 16, 16)
    for name, entries in tables.items():
        print(name, " ".join(str(entry) for entry in entries))


if __name__ == "__main__":
    main()
