#include "base/state.h"

bool Verbose;
bool OptionRecognized;
bool TableChanged;
Text<255> ProgDir;
Text<255> ProgName;
