#!/usr/bin/env python3
"""Writes the blocks the one-shot bursts hand their spawners, on a test image
whose every constant at address A holds the float A - 0x82000000, with the
resource words 0xC0000000 | k for the common row and 0xD0000000 | p << 8 | k
for player p's row, and the position (10.5, -2.25, 3.0, 1.0). A cell
('i', A) is the image float at A, ('x', A) that float times the scale in
single precision, ('w', V) and ('h', V) a 32- and 16-bit word, None a field
left cleared.

Lines of the output:
  image A...                          the image addresses the bursts read
  call ROUTINE ARG SCALE              ARG: the colour set, the player or the
                                      character (the character-coloured bursts
                                      and the five-layer burst run for player 1)
  spawn SPAWNER COUNT DIRECTION SPREAD BLOCK   DIRECTION: axis or 0; SPREAD
                                      the float's bits (none for the models);
                                      BLOCK the block's bytes
  sound N                             the sound the call requests
"""
import argparse
import struct

import numpy as np

POSITION = (10.5, -2.25, 3.0, 1.0)
SOUNDS = {'big': 42, 'bigb': None, 'bigc': 43, 'bigd': 59, 'helper_a': None, 'helper_b': None, 'helper_j': None}
BLOCK_BYTES = {'FxSpawnA': 112, 'FxSpawnB': 128, 'FxSpawnC': 112, 'FxSpawnD': 144}
RESOURCE_AT = {'FxSpawnA': 92, 'FxSpawnB': 104, 'FxSpawnC': 92}
# The streak steps' fixed words, which the schedules give in the spawner's own table.
STREAK_WORDS = {108: ('w', 0x11100), 112: ('w', 1), 116: ('h', 1)}

DATA = {'big': {'sets': {0: [[1, 48, ('i', 0x8201B774)], [1, 52, ('i', 0x82000978)], [1, 56, ('i', 0x8201B1EC)],
                      [1, 60, ('i', 0x820007A4)], [1, 64, ('i', 0x8201B774)], [1, 68, ('i', 0x82000978)],
                      [1, 72, ('i', 0x8201B1EC)], [1, 76, ('i', 0x820007A4)], [2, 48, ('i', 0x820007D4)],
                      [2, 52, ('i', 0x82024210)], [2, 56, ('i', 0x8202420C)], [2, 60, ('i', 0x820007A4)],
                      [2, 64, ('i', 0x82000A04)], [2, 68, ('i', 0x82000A04)], [2, 72, ('i', 0x8201B770)],
                      [2, 76, ('i', 0x820007A4)], [3, 48, ('i', 0x820007A4)], [3, 52, ('i', 0x82000978)],
                      [3, 56, ('i', 0x820009FC)], [3, 60, ('i', 0x820007A4)], [3, 64, ('i', 0x820007A4)],
                      [3, 68, ('i', 0x82000978)], [3, 72, ('i', 0x820009FC)], [3, 76, ('i', 0x820007A4)],
                      [4, 48, ('i', 0x820007A4)], [4, 52, ('i', 0x82000978)], [4, 56, ('i', 0x820009FC)],
                      [4, 60, ('i', 0x820007A4)], [4, 64, ('i', 0x820007A4)], [4, 68, ('i', 0x82000A04)],
                      [4, 72, ('i', 0x82000A04)], [4, 76, ('i', 0x820007A4)], [5, 48, ('i', 0x820007A4)],
                      [5, 52, ('i', 0x820007A4)], [5, 56, ('i', 0x82000978)], [5, 60, ('i', 0x820007A4)],
                      [5, 64, ('i', 0x820007A4)], [5, 68, ('i', 0x820009F8)], [5, 72, ('i', 0x82000A04)],
                      [5, 76, ('i', 0x820007A4)], [6, 64, ('i', 0x820007D4)], [6, 68, ('i', 0x820007D4)],
                      [6, 72, ('i', 0x82000A00)], [6, 76, ('i', 0x820007A4)], [6, 80, ('i', 0x820007D4)],
                      [6, 84, ('i', 0x820007D4)], [6, 88, ('i', 0x82000A00)], [6, 92, ('i', 0x820007D4)]],
                  1: [[1, 48, ('i', 0x8201B774)], [1, 52, ('i', 0x82000978)], [1, 56, ('i', 0x820009F8)],
                      [1, 60, ('i', 0x820007A4)], [1, 64, ('i', 0x8201B774)], [1, 68, ('i', 0x82000978)],
                      [1, 72, ('i', 0x8201B1EC)], [1, 76, ('i', 0x820007A4)], [2, 48, ('i', 0x820009F8)],
                      [2, 52, ('i', 0x82024208)], [2, 56, ('i', 0x82024204)], [2, 60, ('i', 0x820007A4)],
                      [2, 64, ('i', 0x820007D4)], [2, 68, ('i', 0x820007CC)], [2, 72, ('i', 0x820007CC)],
                      [2, 76, ('i', 0x820007A4)], [3, 48, ('i', 0x820007A4)], [3, 52, ('i', 0x8201B1EC)],
                      [3, 56, ('i', 0x8201B774)], [3, 60, ('i', 0x820007A4)], [3, 64, ('i', 0x820007A4)],
                      [3, 68, ('i', 0x820007CC)], [3, 72, ('i', 0x820007CC)], [3, 76, ('i', 0x820007A4)],
                      [4, 48, ('i', 0x820007A4)], [4, 52, ('i', 0x8201B1EC)], [4, 56, ('i', 0x8201B1EC)],
                      [4, 60, ('i', 0x820007A4)], [4, 64, ('i', 0x820007A4)], [4, 68, ('i', 0x820007CC)],
                      [4, 72, ('i', 0x82000978)], [4, 76, ('i', 0x820007A4)], [5, 48, ('i', 0x820007A4)],
                      [5, 52, ('i', 0x8201B1EC)], [5, 56, ('i', 0x820007A4)], [5, 60, ('i', 0x820007A4)],
                      [5, 64, ('i', 0x820007A4)], [5, 68, ('i', 0x820007CC)], [5, 72, ('i', 0x820007D4)],
                      [5, 76, ('i', 0x820007A4)], [6, 64, ('i', 0x820007A4)], [6, 68, ('i', 0x820007D4)],
                      [6, 72, ('i', 0x820007D4)], [6, 76, ('i', 0x820007A4)], [6, 80, ('i', 0x82000978)],
                      [6, 84, ('i', 0x820007D4)], [6, 88, ('i', 0x8201B1EC)], [6, 92, ('i', 0x820007D4)]],
                  2: [[1, 48, ('i', 0x820009F8)], [1, 52, ('i', 0x82000978)], [1, 56, ('i', 0x82000978)],
                      [1, 60, ('i', 0x820007A4)], [1, 64, ('i', 0x8201B774)], [1, 68, ('i', 0x82000978)],
                      [1, 72, ('i', 0x8201B1EC)], [1, 76, ('i', 0x820007A4)], [2, 48, ('i', 0x820009FC)],
                      [2, 52, ('i', 0x82024210)], [2, 56, ('i', 0x82024204)], [2, 60, ('i', 0x820007A4)],
                      [2, 64, ('i', 0x82000A04)], [2, 68, ('i', 0x82000A04)], [2, 72, ('i', 0x8201B770)],
                      [2, 76, ('i', 0x820007A4)], [3, 48, ('i', 0x820009FC)], [3, 52, ('i', 0x8201B1EC)],
                      [3, 56, ('i', 0x820007A4)], [3, 60, ('i', 0x820007A4)], [3, 64, ('i', 0x82000A04)],
                      [3, 68, ('i', 0x82000A04)], [3, 72, ('i', 0x820007D4)], [3, 76, ('i', 0x820007A4)],
                      [4, 48, ('i', 0x82000A00)], [4, 52, ('i', 0x8201B1EC)], [4, 56, ('i', 0x8201B774)],
                      [4, 60, ('i', 0x820007A4)], [4, 64, ('i', 0x82000A04)], [4, 68, ('i', 0x82000A04)],
                      [4, 72, ('i', 0x820007A4)], [4, 76, ('i', 0x820007A4)], [5, 48, ('i', 0x820009FC)],
                      [5, 52, ('i', 0x8201B1EC)], [5, 56, ('i', 0x820007A4)], [5, 60, ('i', 0x820007A4)],
                      [5, 64, ('i', 0x82000A04)], [5, 68, ('i', 0x8201CB88)], [5, 72, ('i', 0x820007A4)],
                      [5, 76, ('i', 0x820007A4)], [6, 64, ('i', 0x82000A00)], [6, 68, ('i', 0x820007D4)],
                      [6, 72, ('i', 0x820007D4)], [6, 76, ('i', 0x820007A4)], [6, 80, ('i', 0x82000A00)],
                      [6, 84, ('i', 0x820007D4)], [6, 88, ('i', 0x8201B1EC)], [6, 92, ('i', 0x820007D4)]]},
         'steps': [{'count': 3,
                    'direction': 0,
                    'fields': {16: ('i', 0x8201E8AC),
                               20: ('x', 0x82024158),
                               24: ('x', 0x8201CC54),
                               28: ('x', 0x820009E8),
                               32: ('x', 0x8201CB40),
                               36: ('x', 0x8201CB88),
                               40: ('x', 0x820241A4),
                               80: ('i', 0x8201B774),
                               84: ('i', 0x82024214),
                               88: ('h', 0),
                               90: ('h', 4),
                               96: ('w', 69936)},
                    'resource': (12, 'common'),
                    'spawner': 'FxSpawnA',
                    'spread': 0x8201C9BC},
                   {'count': 3,
                    'direction': 0,
                    'fields': {16: ('i', 0x8201E8AC),
                               20: ('x', 0x82024200),
                               24: ('x', 0x820241B0),
                               28: ('x', 0x820241FC),
                               32: ('x', 0x8201B6D4),
                               36: ('x', 0x820241F8),
                               40: None,
                               80: ('i', 0x820007A4),
                               84: ('i', 0x820241F4),
                               88: ('h', 0),
                               90: ('h', 4),
                               96: ('w', 69936)},
                    'resource': (12, 'common'),
                    'spawner': 'FxSpawnA',
                    'spread': 0x8201C9BC},
                   {'count': 6,
                    'direction': 0,
                    'fields': {16: ('i', 0x8201E8AC),
                               20: ('x', 0x8202403C),
                               24: ('x', 0x820241F0),
                               28: ('x', 0x820241EC),
                               32: ('x', 0x8201B6D4),
                               36: ('x', 0x820007D4),
                               40: ('x', 0x820241E8),
                               80: ('i', 0x820007A4),
                               84: ('i', 0x820241E4),
                               88: ('h', 1),
                               90: ('h', 4),
                               96: ('w', 69936)},
                    'resource': (12, 'common'),
                    'spawner': 'FxSpawnA',
                    'spread': 0x8201C9BC},
                   {'count': 2,
                    'direction': 0,
                    'fields': {16: ('i', 0x820241BC),
                               20: ('x', 0x8201CB90),
                               24: None,
                               28: ('x', 0x820240F4),
                               32: ('x', 0x820241E0),
                               36: ('x', 0x820241DC),
                               40: ('x', 0x820241D8),
                               80: ('i', 0x820009F4),
                               84: ('i', 0x820241D4),
                               88: ('h', 1),
                               90: ('h', 4),
                               96: ('w', 69936)},
                    'resource': (12, 'common'),
                    'spawner': 'FxSpawnA',
                    'spread': 0x8201C9BC},
                   {'count': 4,
                    'direction': 0,
                    'fields': {16: ('i', 0x820241BC),
                               20: ('x', 0x820007D0),
                               24: ('x', 0x82024148),
                               28: None,
                               32: ('x', 0x820241D0),
                               36: None,
                               40: None,
                               80: ('i', 0x82023F7C),
                               84: ('i', 0x820240F0),
                               88: ('h', 1),
                               90: ('h', 4),
                               96: ('w', 69936)},
                    'resource': (12, 'common'),
                    'spawner': 'FxSpawnA',
                    'spread': 0x8201C9BC},
                   {'count': 8,
                    'direction': 'axis',
                    'fields': {16: ('i', 0x82000984),
                               20: ('i', 0x820007CC),
                               24: ('i', 0x8201CB40),
                               28: ('i', 0x82023F34),
                               32: ('i', 0x820241C0),
                               36: None,
                               40: None,
                               44: ('i', 0x8201CB88),
                               48: ('i', 0x820009FC),
                               96: ('i', 0x820009F4),
                               100: ('i', 0x82024144),
                               108: ('w', 69888),
                               112: ('w', 1),
                               116: ('h', 1)},
                    'resource': (9, 'common'),
                    'spawner': 'FxSpawnB',
                    'spread': 0x8201E734}]},
 'bigb': {'steps': [{'count': 4,
                     'direction': 'axis',
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x820009FC),
                                24: ('x', 0x8201CBE0),
                                28: ('x', 0x820007D0),
                                32: ('x', 0x82000D70),
                                36: ('x', 0x820009FC),
                                40: None,
                                48: ('i', 0x8201B774),
                                52: ('i', 0x820007A4),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x820009FC),
                                68: ('i', 0x82000978),
                                72: ('i', 0x82000A04),
                                76: None,
                                80: ('i', 0x820009F4),
                                84: ('i', 0x820240F0),
                                88: ('h', 0),
                                90: ('h', 4),
                                96: ('w', 82432)},
                     'resource': (0, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201B214},
                    {'count': 4,
                     'direction': 'axis',
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x82000978),
                                24: ('x', 0x8202421C),
                                28: ('x', 0x820009E0),
                                32: ('x', 0x82023F00),
                                36: ('x', 0x82024148),
                                40: None,
                                48: ('i', 0x8201B774),
                                52: ('i', 0x820007A4),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x820009FC),
                                68: ('i', 0x82000978),
                                72: ('i', 0x82000A04),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x8201D01C),
                                88: ('h', 0),
                                90: ('h', 4),
                                96: ('w', 82448)},
                     'resource': (1, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201B214},
                    {'count': 6,
                     'direction': 'axis',
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x8201CA40),
                                24: None,
                                28: ('x', 0x82000D6C),
                                32: ('x', 0x820007D0),
                                36: None,
                                40: None,
                                48: ('i', 0x8201B774),
                                52: ('i', 0x820007A4),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x8201B1EC),
                                68: ('i', 0x820009F8),
                                72: ('i', 0x8201CB88),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x8201D01C),
                                88: ('h', 0),
                                90: ('h', 4),
                                96: ('w', 69920)},
                     'resource': (11, 'common'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201B214},
                    {'count': 3,
                     'direction': 'axis',
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x8201CB88),
                                24: None,
                                28: None,
                                32: ('x', 0x82000984),
                                36: ('x', 0x8201CCF8),
                                40: None,
                                48: ('i', 0x820007D4),
                                52: ('i', 0x8201B1EC),
                                56: ('i', 0x820007CC),
                                60: None,
                                64: ('i', 0x82000A04),
                                68: ('i', 0x820007D4),
                                72: ('i', 0x820007CC),
                                76: None,
                                80: ('i', 0x8201B1EC),
                                84: ('i', 0x82024150),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 82464)},
                     'resource': (2, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201B214},
                    {'count': 6,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201D5B0),
                                20: ('x', 0x820009FC),
                                24: ('x', 0x82023EFC),
                                28: ('x', 0x820009AC),
                                32: ('x', 0x8201B19C),
                                36: None,
                                40: ('x', 0x8201C994),
                                48: ('i', 0x820007CC),
                                52: ('i', 0x820007CC),
                                56: ('i', 0x820007CC),
                                60: None,
                                64: ('i', 0x82000978),
                                68: ('i', 0x820007A4),
                                72: ('i', 0x8201B1EC),
                                76: None,
                                80: ('i', 0x82000978),
                                84: ('i', 0x82024218),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 82464)},
                     'resource': (2, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 1,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201CF98),
                                20: None,
                                24: None,
                                28: None,
                                32: ('x', 0x8201B19C),
                                36: ('x', 0x8201CB88),
                                40: None,
                                48: ('i', 0x82000978),
                                52: ('i', 0x820007A4),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x82000A00),
                                68: ('i', 0x820007D4),
                                72: ('i', 0x8201CB88),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x82024144),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 82448)},
                     'resource': (1, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 4,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201D5B0),
                                20: ('x', 0x820009FC),
                                24: ('x', 0x82023EFC),
                                28: ('x', 0x8201CCF0),
                                32: ('x', 0x8201B19C),
                                36: ('x', 0x82000A00),
                                40: None,
                                48: ('i', 0x820007CC),
                                52: ('i', 0x820007CC),
                                56: ('i', 0x820007CC),
                                60: None,
                                64: ('i', 0x82000978),
                                68: ('i', 0x820007A4),
                                72: ('i', 0x8201B1EC),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x82024150),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 82464)},
                     'resource': (2, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC}]},
 'bigc': {'steps': [{'count': 4,
                     'direction': 0,
                     'fields': {16: ('i', 0x82000984),
                                20: ('x', 0x820007CC),
                                24: ('x', 0x8201CB40),
                                28: ('x', 0x82023F34),
                                32: ('x', 0x820241C0),
                                36: ('x', 0x82000A00),
                                40: ('x', 0x82000A04),
                                44: ('x', 0x8201CB88),
                                48: ('x', 0x820009FC),
                                64: ('i', 0x820007D4),
                                68: ('i', 0x8201CB88),
                                72: ('i', 0x82000A00),
                                76: ('i', 0x820007D4),
                                80: ('i', 0x820007D4),
                                84: ('i', 0x8201CB88),
                                88: ('i', 0x82000A00),
                                92: ('i', 0x820007CC),
                                96: ('i', 0x820009F4),
                                100: ('i', 0x82024144),
                                108: ('w', 69888),
                                112: ('w', 1),
                                116: ('h', 1)},
                     'resource': (9, 'common'),
                     'spawner': 'FxSpawnB',
                     'spread': 0x8201C9BC},
                    {'count': 2,
                     'direction': 0,
                     'fields': {16: ('i', 0x82024228),
                                20: ('x', 0x820009FC),
                                24: ('x', 0x8201CC54),
                                28: ('x', 0x82023F38),
                                32: ('x', 0x8201B19C),
                                36: ('x', 0x820009D4),
                                40: ('x', 0x820241A4),
                                48: ('i', 0x8201CCFC),
                                52: ('i', 0x82000A04),
                                56: ('i', 0x82000A04),
                                60: None,
                                64: ('i', 0x8201B1EC),
                                68: ('i', 0x8201B1EC),
                                72: ('i', 0x8201B1EC),
                                76: None,
                                80: ('i', 0x8201B774),
                                84: ('i', 0x82024214),
                                88: ('h', 0),
                                90: ('h', 4),
                                96: ('w', 69936)},
                     'resource': (12, 'common'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 1,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201E8AC),
                                20: ('x', 0x820009F8),
                                24: ('x', 0x8201D018),
                                28: ('x', 0x820241FC),
                                32: ('x', 0x8201B6D4),
                                36: ('x', 0x820241F8),
                                40: None,
                                48: ('i', 0x82000A04),
                                52: ('i', 0x82000A04),
                                56: ('i', 0x82000A04),
                                60: None,
                                64: ('i', 0x8201CB88),
                                68: ('i', 0x820007CC),
                                72: ('i', 0x82000A04),
                                76: None,
                                80: ('i', 0x820009F4),
                                84: ('i', 0x82023EFC),
                                88: ('h', 0),
                                90: ('h', 4),
                                96: ('w', 69936)},
                     'resource': (12, 'common'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 6,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x8201B898),
                                24: ('x', 0x820241B0),
                                28: ('x', 0x820240F4),
                                32: ('x', 0x8201CB40),
                                36: ('x', 0x820007D4),
                                40: ('x', 0x820241E8),
                                48: ('i', 0x820007A4),
                                52: ('i', 0x8201B1EC),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x820007A4),
                                68: ('i', 0x820007CC),
                                72: ('i', 0x820007CC),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x820241D4),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 69936)},
                     'resource': (12, 'common'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 2,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x82024224),
                                24: None,
                                28: ('x', 0x82024148),
                                32: ('x', 0x82000984),
                                36: ('x', 0x8201CB88),
                                40: ('x', 0x820241D8),
                                48: ('i', 0x820007A4),
                                52: ('i', 0x82000978),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x820007A4),
                                68: ('i', 0x820007CC),
                                72: ('i', 0x820007CC),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x82024220),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 69936)},
                     'resource': (12, 'common'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC}]},
 'bigd': {'steps': [{'count': 12,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201E8AC),
                                20: ('x', 0x820240AC),
                                24: ('x', 0x820241B0),
                                28: ('x', 0x820241FC),
                                32: ('x', 0x82000D6C),
                                36: ('x', 0x820241F8),
                                40: ('x', 0x820007CC),
                                48: ('i', 0x820007D4),
                                52: ('i', 0x82024210),
                                56: ('i', 0x8202420C),
                                60: None,
                                64: ('i', 0x82000A04),
                                68: ('i', 0x82000A04),
                                72: ('i', 0x8201B770),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x820241F4),
                                88: ('h', 0),
                                90: ('h', 4),
                                96: ('w', 82176)},
                     'resource': (0, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 8,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201E8AC),
                                20: ('x', 0x82024158),
                                24: ('x', 0x8201CC54),
                                28: ('x', 0x82023F38),
                                32: ('x', 0x82000D6C),
                                36: ('x', 0x8201CB88),
                                40: ('x', 0x820241A4),
                                48: ('i', 0x8201CCFC),
                                52: ('i', 0x82024154),
                                56: ('i', 0x820007CC),
                                60: None,
                                64: ('i', 0x82024234),
                                68: ('i', 0x82024230),
                                72: ('i', 0x8202422C),
                                76: None,
                                80: ('i', 0x8201B774),
                                84: ('i', 0x82024214),
                                88: ('h', 0),
                                90: ('h', 4),
                                96: ('w', 82176)},
                     'resource': (0, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 12,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x8201CA40),
                                24: ('x', 0x82024148),
                                28: ('x', 0x820240F4),
                                32: ('x', 0x820009E0),
                                36: ('x', 0x820007D4),
                                40: ('x', 0x820241E8),
                                48: ('i', 0x820007A4),
                                52: ('i', 0x82000978),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x820007A4),
                                68: ('i', 0x82000A04),
                                72: ('i', 0x82000A04),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x820241D4),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 82176)},
                     'resource': (0, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 2,
                     'direction': 0,
                     'fields': {16: ('i', 0x8201CF98),
                                20: ('x', 0x8201CB90),
                                24: ('x', 0x820007CC),
                                28: ('x', 0x820240F4),
                                32: ('x', 0x82000984),
                                36: ('x', 0x8201CB88),
                                40: ('x', 0x820241D8),
                                48: ('i', 0x820007A4),
                                52: ('i', 0x82000978),
                                56: ('i', 0x820009FC),
                                60: None,
                                64: ('i', 0x820007A4),
                                68: ('i', 0x82000A04),
                                72: ('i', 0x82000A04),
                                76: None,
                                80: ('i', 0x820007A4),
                                84: ('i', 0x82024220),
                                88: ('h', 1),
                                90: ('h', 4),
                                96: ('w', 82176)},
                     'resource': (0, 'player'),
                     'spawner': 'FxSpawnA',
                     'spread': 0x8201C9BC},
                    {'count': 10,
                     'direction': 0,
                     'fields': {16: ('i', 0x82000984),
                                20: ('i', 0x820007CC),
                                24: ('i', 0x8201CB40),
                                28: ('i', 0x82023F34),
                                32: ('i', 0x820241C0),
                                36: ('i', 0x82000A00),
                                40: ('i', 0x82000A04),
                                44: ('i', 0x8201CB88),
                                48: ('i', 0x820009FC),
                                64: ('i', 0x820007D4),
                                68: ('i', 0x820009FC),
                                72: ('i', 0x82000A00),
                                76: ('i', 0x820007D4),
                                80: ('i', 0x820007D4),
                                84: ('i', 0x820009FC),
                                88: ('i', 0x82000A00),
                                92: ('i', 0x820007CC),
                                96: ('i', 0x820009F4),
                                100: ('i', 0x82024144),
                                108: ('w', 69888),
                                112: ('w', 1),
                                116: ('h', 1)},
                     'resource': (9, 'common'),
                     'spawner': 'FxSpawnB',
                     'spread': 0x8201C9BC}]}}


def one(address):
    return ('i', address)


ONE, ZERO = 0x820007A4, 0x820007CC
STD = 0x8201C9BC


def sprite(count, resource, param, blend, flags, cells, spawner='FxSpawnA'):
    fields = {at: one(a) for at, a in cells.items()}
    fields.update({88: ('h', blend), 90: ('h', flags), 96: ('w', param)})
    return {'spawner': spawner, 'count': count, 'direction': 0, 'spread': STD, 'resource': (resource, 'common'),
            'fields': fields}


def tint(at, first, second):
    return [(1, at + 4 * i, one(a)) for i, a in enumerate(first)] + \
        [(1, at + 16 + 4 * i, one(a)) for i, a in enumerate(second)]


# The character-coloured bursts (at reference point 1) and the five-layer burst (at reference point 14).
DATA['helper_a'] = {
    'steps': [sprite(8, 11, 0x11120, 1, 0, {16: 0x8201CE18, 20: 0x8201B1EC, 32: 0x8201B220, 36: ONE,
                                             80: 0x8201B1EC, 84: 0x82024190})],
    'characters': {17: tint(48, (0x8201B1EC, 0x820009F8, ONE), (ZERO, 0x82000A04, ONE)),
                   18: tint(48, (ONE, 0x8201B1EC, 0x820009F8), (ONE, 0x82000A04, ZERO)), 19: []}}
DATA['helper_b'] = {
    'steps': [{'spawner': 'FxSpawnD', 'count': 8, 'direction': 0, 'spread': None, 'resource': None,
               'fields': {32: one(0x8201B790), 36: one(0x820009F0), 48: one(0x820241C0), 52: one(0x8201B1EC),
                          56: one(0x8201B1EC), 60: one(ONE), 64: one(0x82024140), 68: one(0x8201CB90),
                          72: one(0x8201CB90), 76: one(ONE), 112: one(ONE), 116: one(0x82023EFC), 120: ('w', 2),
                          132: ('h', 1), 134: ('h', 4)}}],
    'characters': {17: tint(80, (0x820009F8, 0x82000978, ONE), (0x82000A04, 0x8201CB88, ONE)),
                   18: tint(80, (ONE, 0x820009F8, 0x82000978), (ONE, 0x8201CB88, 0x82000A04)), 19: []}}
DATA['helper_j'] = {'steps': [
    sprite(1, 13, 0x11140, 1, 5, {16: 0x820241BC, 36: 0x82023F88, 40: 0x82023EFC, 48: 0x8201CB88, 52: ZERO,
                                  56: 0x82000A04, 64: 0x8201B1EC, 68: 0x82000A04, 72: 0x82000A00, 80: 0x820009F4,
                                  84: 0x820240F0}),
    sprite(1, 10, 0x11110, 1, 5, {16: 0x820241BC, 32: 0x8201C588, 36: 0x8201B774, 40: 0x82023EFC, 48: ZERO,
                                  52: ZERO, 56: ZERO, 64: 0x8201B1EC, 68: 0x82000A04, 72: 0x82000A00,
                                  80: 0x820009F4, 84: 0x820240F0}),
    sprite(2, 11, 0x11120, 1, 4, {16: 0x82000984, 32: 0x82000D6C, 36: 0x82024148, 48: ONE, 52: 0x82000978,
                                  56: ONE, 64: 0x82000978, 68: 0x82000A00, 72: 0x8201B1EC, 80: ONE, 84: 0x8201D01C}),
    sprite(1, 11, 0x11120, 1, 0, {16: 0x82000984, 32: 0x8201B19C, 48: 0x8201B1EC, 52: 0x82000A04, 56: 0x8201CB88,
                                  80: ONE, 84: 0x8201D01C}),
    sprite(8, 8, 0x11000, 1, 1, {16: 0x82000984, 20: 0x820007D0, 24: 0x820241BC, 36: 0x82000A00, 40: 0x82000A00,
                                 48: 0x820007D4, 52: ZERO, 56: 0x8201CB88, 60: ONE, 64: ONE, 68: 0x820009FC,
                                 72: 0x820009FC, 76: ZERO, 80: ONE, 84: 0x820240F0}, spawner='FxSpawnC')]}


# The anchored bursts C, D and E take a colour address (a row of the image's colour table) and the player's
# cached aim AIM; C and D hand on the aim reversed. The colour-set bursts F and G take a set of their tables.
# These bursts hand on their own block records, 104 bytes for the sprite and spin spawners, 140 for the models.
COLOUR_TABLE = 0x82308FE0
ROW = 4
AIM = (0.25, -0.5, 0.75, 1.0)
AWAY = (-0.25, 0.5, -0.75, 1.0)
A, B, C, D, E = 0x82000978, 0x820009FC, 0x8201B1EC, 0x820007D4, 0x8201CB88
G, H, I = 0x82000A04, 0x82000A00, 0x8201CCE4


def vec(first, second):
    return [(n, at, one(x)) for n, at, quad in first for at, x in zip(range(at, at + 16, 4), quad)] + second


def model(spawner, direction, size, growth, life_rate, more):
    fields = {16 + 4 * i: ('f', v) for i, v in enumerate(direction)}
    fields.update({32: one(0x82000984), 60: one(ONE), 76: one(ONE), 112: one(ONE), 116: one(life_rate)})
    fields.update({48 + 4 * i: ('x', size) for i in range(3)})
    fields.update({64 + 4 * i: ('x', growth) for i in range(3)})
    fields.update(more)
    return {'spawner': spawner, 'count': 1, 'direction': 0, 'spread': None, 'resource': None, 'bytes': 140,
            'fields': fields, 'colour_at': 80}


def burst(spawner, count, resource, param, flags, cells):
    step = sprite(count, resource, param, 1, flags, cells, spawner)
    step['bytes'] = 104
    return step


DATA['helper_c'] = {'steps': [model('FxSpawnE', AWAY, B, 0x8201CCFC, 0x82024144, {})]}
DATA['helper_e'] = {'steps': [model('FxSpawnF', AIM, ONE, 0x82024150, 0x820240F0,
                                    {120: one(0x8201C998), 124: one(G)})]}
DATA['helper_d'] = {'steps': [dict(burst('FxSpawnA', 8, 11, 0x11120, 0,
                                         {16: 0x82000984, 20: 0x8202423C, 24: 0x8201D018, 32: 0x82024238,
                                          36: 0x82023F38, 40: ZERO, 80: ONE, 84: 0x82024144}),
                                   direction='axis', spread=0x8201CE18, colour_at=48)]}
F_SETS = [((ONE, ONE, A, ONE), (ONE, ONE, B, ONE)), ((ONE, A, ONE, ONE), (ONE, B, C, ONE)),
          ((A, ONE, ONE, ONE), (B, D, ONE, ONE))]
DATA['helper_f'] = {
    'steps': [burst('FxSpawnC', 16, 8, 0x11000, 1, {16: 0x8201CF98, 20: 0x82023F88, 24: 0x820241BC, 28: ZERO,
                                                    32: ZERO, 36: 0x820009F4, 40: A, 80: ONE, 84: 0x82024244})],
    # The far colour's w is always 0.
    'sets': {n: vec([(1, 48, first), (1, 64, second)], [(1, 76, one(ZERO))]) for n, (first, second) in
             enumerate(F_SETS)}}
G_TABLES = [
    [((E, E, G, ONE), (A, A, H, ONE)), ((E, G, G, ONE), (ONE, B, C, ONE)), ((G, G, E, ONE), (B, C, A, ONE)),
     ((H, E, G, ONE), (A, C, H, ONE))],
    [((B, B, E, ONE), (E, E, G, ONE)), ((ONE, C, A, ONE), (A, E, B, ONE)), ((E, H, B, ONE), (ZERO, G, E, ONE)),
     ((B, H, E, ONE), (H, E, G, ONE))],
    [((C, C, B, D), (A, A, B, ZERO)), ((ONE, A, ONE, D), (ONE, B, C, ZERO)), ((B, D, C, D), (B, D, A, ZERO)),
     ((C, D, B, D), (A, C, B, ZERO))],
    [((H, H, E, D), (D, B, B, ZERO)), ((E, G, E, D), (ONE, B, C, ZERO)), ((G, G, H, D), (H, E, C, ZERO)),
     ((H, I, E, D), (B, H, E, ZERO))]]
G_SPIN = {16: 0x8201D550, 20: 0x820009E4, 24: 0x8202424C, 28: 0x82023F88, 32: 0x82024248, 36: A, 40: 0x820241C0,
          80: ONE, 84: 0x82023EFC}
DATA['helper_g'] = {
    'steps': [burst('FxSpawnA', 1, 13, 0x11140, 5, {16: 0x8201CF98, 36: 0x820241C0, 40: 0x82024254, 80: 0x8201B774,
                                                    84: 0x820241E4}),
              burst('FxSpawnA', 1, 13, 0x11140, 5, {16: 0x8201B218, 32: 0x8201B220, 36: 0x82024250, 40: 0x8201D01C,
                                                    80: 0x8201B774, 84: 0x820241E4}),
              burst('FxSpawnC', 8, 9, 0x11100, 1, G_SPIN),
              # The fourth burst is the third's block in other colours.
              burst('FxSpawnC', 8, 9, 0x11100, 1, G_SPIN)],
    'sets': {n: vec([(b + 1, at, table[n][k]) for b, table in enumerate(G_TABLES) for k, at in ((0, 48), (1, 64))],
                    []) for n in range(4)}}
SOUNDS.update({name: None for name in ('helper_c', 'helper_d', 'helper_e', 'helper_f', 'helper_g')})


def colour_row(row, at):
    return [(1, at + 4 * i, one(COLOUR_TABLE + 16 * row + 4 * i)) for i in range(4)]


def image(address):
    return np.float32(address - 0x82000000)


def resource(index, row, player):
    return 0xC0000000 | index if row == 'common' else 0xD0000000 | player << 8 | index


def block(step, colours, scale, player):
    out = bytearray(step['bytes'] if 'bytes' in step else BLOCK_BYTES[step['spawner']])
    out[0:16] = struct.pack('>4f', *POSITION)
    fields = dict(step['fields'])
    fields.update(colours)
    if step['spawner'] == 'FxSpawnB':
        for at, cell in STREAK_WORDS.items():
            fields.setdefault(at, cell)
    if step['resource'] is not None:
        index, row = step['resource']
        fields[RESOURCE_AT[step['spawner']]] = ('w', resource(index, row, player))
    for at, cell in fields.items():
        if cell is None:
            continue
        kind, value = cell
        if kind == 'f':
            out[at:at + 4] = struct.pack('>f', value)
        elif kind == 'i':
            out[at:at + 4] = struct.pack('>f', image(value))
        elif kind == 'x':
            out[at:at + 4] = struct.pack('>f', np.float32(image(value) * np.float32(scale)))
        elif kind == 'w':
            out[at:at + 4] = struct.pack('>I', value)
        else:
            out[at:at + 2] = struct.pack('>H', value)
    return out.hex()


def play(lines, name, arg, scale, colour_set, player):
    routine = DATA[name]
    lines.append(f'call {name} {arg} {float(scale).hex()}')
    for n, step in enumerate(routine['steps'], start=1):
        if 'colour_at' in step:
            rows = colour_row(arg, step['colour_at'])
        elif 'sets' in routine:
            rows = routine['sets'][colour_set]
        else:
            rows = routine.get('characters', {}).get(arg, [])
        colours = {at: cell for m, at, cell in rows if m == n}
        spread = 'none' if step['spread'] is None else \
            '%08x' % struct.unpack('>I', struct.pack('>f', image(step['spread'])))[0]
        lines.append(f"spawn {step['spawner']} {step['count']} {step['direction']} {spread} "
                     f"{block(step, colours, scale, player)}")
    if SOUNDS[name] is not None:
        lines.append(f'sound {SOUNDS[name]}')


def addresses():
    seen = set()
    for routine in DATA.values():
        cells = [c for st in routine['steps'] for c in st['fields'].values()]
        cells += [c for rows in routine.get('sets', {}).values() for _, _, c in rows]
        cells += [c for st in routine['steps'] if 'colour_at' in st for _, _, c in colour_row(ROW, 0)]
        seen |= {c[1] for c in cells if c is not None and c[0] in 'ix'}
        seen |= {st['spread'] for st in routine['steps'] if st['spread'] is not None}
    return sorted(seen)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    lines = ['image ' + ' '.join(f'{a:08x}' for a in addresses())]
    for colour_set in range(3):
        play(lines, 'big', colour_set, 1.5, colour_set, 0)
    play(lines, 'big', 1, 0.0, 1, 0)
    for player in range(2):
        play(lines, 'bigb', player, 1.5, None, player)
        play(lines, 'bigd', player, 1.5, None, player)
    play(lines, 'bigc', 0, 1.5, None, 0)
    for character in (17, 18, 19):
        play(lines, 'helper_a', character, 1.0, None, 1)
        play(lines, 'helper_b', character, 1.0, None, 1)
    play(lines, 'helper_j', 0, 1.0, None, 1)
    for name in ('helper_c', 'helper_d', 'helper_e'):
        for scale in (1.5, 0.0):
            play(lines, name, ROW, scale, None, 1)
    for colour_set in range(3):
        play(lines, 'helper_f', colour_set, 1.0, colour_set, 1)
    for colour_set in range(4):
        play(lines, 'helper_g', colour_set, 1.0, colour_set, 1)
    with open(args.out, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
