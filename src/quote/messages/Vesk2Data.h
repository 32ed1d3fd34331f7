#pragma once
// Base of the small records of the second-generation requests.
#include "quote/messages/Vesk3Data.h"

namespace nuvela {

class Vesk2Data : public Vesk3Data {};

}  // namespace nuvela
