#include "state/DataManager.h"

#include "state/StorageUtil.h"

GameData& DataManager::GetGameData() {
    if (!m_gameData) m_gameData = StorageUtil::LoadData();
    return *m_gameData;
}

void DataManager::SetGameData() {
    StorageUtil::SaveData(GetGameData());
}

void DataManager::SetGameData(const GameData& data) {
    m_gameData = data;  // copies into the held instance, so references stay valid
    StorageUtil::SaveData(*m_gameData);
}

void DataManager::reset() {
    m_gameData.reset();
}
