#include "ads/surfaces/BaseAdAudio.h"
