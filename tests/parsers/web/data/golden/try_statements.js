try {} finally {}
try {} catch (e) {}
try { a } catch (e) { b } finally { c }
