# Projects, containers, selection, file names, colour names and the databases.
