tripeaks-record 1 crc32=ba654454
{
  "curlevel": 41,
  "coin": 12345,
  "stars": 7,
  "life": 3,
  "tool_back": 1,
  "tool_wild": 2,
  "tool_add5": 0,
  "tool_add3": 1,
  "tool_remove3": 1,
  "tool_bringWild": 1,
  "level_chest": 10,
  "spin_trick": 1,
  "championLevel": 1,
  "freeUndo": true,
  "freeWild": true,
  "freeAdd5": false,
  "help": 4,
  "name": "Zoë",
  "icon": 2
}