<html>
<%@ include file="bad.jspf" %>
</html>
