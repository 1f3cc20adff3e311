tripeaks-record 1 crc32=e9aa5e10
{"curlevel": 41, "xoin": 12345}