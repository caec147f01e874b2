#pragma once
// The phase data of the game: the phases offered on the home screen, in the order shown (scene content).
#include <vector>

#include "game/QuilbetSO.h"
#include "platform/engine/Component.h"

class DataCtrl : public engine::Component {
public:
    std::vector<QuilbetSOPtr> quilbetSOs;
};
