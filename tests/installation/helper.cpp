// A library of the client project's own, built with the project's default library type.
int consumerHelperValue() { return 2; }
