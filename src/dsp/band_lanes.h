#pragma once

class FreqBand;

// The dynamics stage of two to four bands side by side, one band per SSE2
// lane: the followers are chains from sample to sample, and four chains in one
// vector cost what one costs alone. Each lane computes exactly what the band's
// own scalar stage computes. Every band must have a plain follower
// (FreqBand::has_plain_follower); the buffers hold n samples, n <= 256.
void run_dynamics_in_lanes(FreqBand* const bands[], float* const buffers[], int count, int n);
