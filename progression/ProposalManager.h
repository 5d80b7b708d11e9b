#pragma once
#include "framework/SingletonBehaviour.h"

// The offers made around the menu and the runs. Only what the screens call
// so far.
class ProposalManager : public SingletonBehaviour<ProposalManager> {
public:
    // Called just before the start-up splash hides.
    void LoaderScreenPreHideAction() {}
};
