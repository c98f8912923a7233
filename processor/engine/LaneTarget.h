#pragma once

// The lane headers (the headers named ...Lanes.h, apart from SimdLanes.h, MathLanes.h and
// VoiceLanes.h) hold code that is compiled once for each lane path, each time with that path's
// instruction set. A source that compiles them names the path first:
//     #define CORVANE_LANE_TARGET avx2
// and everything the headers define then lives in corvane::avx2. Code outside that namespace
// which they use is either always inlined (SimdLanes.h, MathLanes.h) or compiled once for the
// baseline in a source of its own, so no copy built for a wider instruction set can be shared with
// the others.
#ifndef CORVANE_LANE_TARGET
 #error "Define CORVANE_LANE_TARGET before including a lane header"
#endif
