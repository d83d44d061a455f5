// Stands in for a subsystem that has no sources yet, so that its library can be linked.
