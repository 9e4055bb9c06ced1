// Filled in by the end-to-end journeys.
