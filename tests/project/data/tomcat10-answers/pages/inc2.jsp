<html>
<body>
<%@ include file="part.jspf" %>
</body>
</html>
