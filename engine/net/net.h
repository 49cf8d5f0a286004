#pragma once
// Everything game code needs from the network layer.
#include "engine/net/http.h"
#include "engine/net/http_request.h"
#include "engine/net/network.h"
