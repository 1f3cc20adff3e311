tripeaks-record 1 crc32=077ac90c
{"curlevel": -3}