#pragma once
// Base of the second-generation requests (news list, user check). They travel in the
// same frame as every quote message and run on the "short-conn-2" engine.
#include "quote/Vesk3Request.h"

namespace nuvela {

class Vesk2Request : public Vesk3Request {
public:
    Vesk2Request();  // engine "short-conn-2"
};

}  // namespace nuvela
