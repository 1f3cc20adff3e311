tripeaks-record 1 crc32=6fcdf241
{
  "harvestTime": 63933616800,
  "taskDay": 357,
  "completeMissionNum": 2,
  "packetLv": 0,
  "changeCount": 1,
  "lockPaster": false,
  "pasterStartDate": "2026-12-01T00:00:00",
  "pasterReward": [
    true,
    false,
    false,
    false,
    false
  ],
  "bigReward": false,
  "recoveryStar": 12,
  "gradePaster": true,
  "gradeTask": false,
  "mapIndex": 2,
  "adsDay": 357,
  "firstVideo": false,
  "winStreakTime": 63933610000,
  "winCount": 3,
  "welcomeDay": 356,
  "harvestSpeedDay": 0,
  "isRate": false,
  "clubId": "-NxYz",
  "sendLifeTime": 0
}