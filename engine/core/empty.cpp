// Placeholder source for libraries whose folder has no code yet.
